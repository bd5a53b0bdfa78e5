// One instance of the real plug-in in a fresh installation whose bank declares no programs,
// so every program holds its defaults and no load message appears.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/Host.h"
#include "tests/integration/support/TestInstallation.h"

namespace gwit {

class PluginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installation.writeBank(emptyBank());
    CreatedInstance created = installation.instantiate(host);
    ASSERT_NE(created.plugin, nullptr);
    ASSERT_TRUE(created.messages.empty()) << created.messages.front();
    plugin = std::move(created.plugin);
    host.clearCalls();
  }

  host::Plugin& fx() { return *plugin; }

  // Destroyed in reverse order: the instance first, then its host, then the library.
  TestInstallation installation;
  host::Host host;
  std::unique_ptr<host::Plugin> plugin;
};

}  // namespace gwit
