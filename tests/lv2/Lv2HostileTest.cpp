// What a careless or hostile LV2 host may do, each with its defined outcome: no urid:map
// (refused at instantiation, said through the log), unconnected ports, runs of no frames and
// runs beyond the stated maximum.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lv2/Ports.h"
#include "tests/lv2/support/Lv2Rig.h"

namespace {

TEST(Lv2Hostile, AHostWithoutUridMapIsRefusedWithAMessageInItsLog) {
  for (int channels : {1, 2}) {
    host::Lv2Setup setup;
    setup.offerUridMap = false;
    std::string error;
    auto lv2 = host::Lv2Instance::create(lv2test::bundlePath(), lv2test::uriOf(channels), channels,
                                         setup, error);
    EXPECT_EQ(lv2, nullptr);
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_NE(error.find("urid:map"), std::string::npos) << "the log's message: " << error;
    // Without a log as well it is refused all the same.
    setup.offerLog = false;
    EXPECT_EQ(host::Lv2Instance::create(lv2test::bundlePath(), lv2test::uriOf(channels), channels,
                                        setup, error),
              nullptr);
  }
}

TEST(Lv2Hostile, UnconnectedPortsAreSkippedAndRunsOfAnyLengthWork) {
  for (int channels : {1, 2}) {
    auto lv2 = lv2test::makeLv2(channels);
    lv2->start(44100.0, 256);
    LilvInstance* instance = lv2->lilvInstance();
    // Every port unconnected: nothing is read or written.
    for (int port = 0; port < gw::lv2::portCount(channels); ++port)
      lilv_instance_connect_port(instance, static_cast<std::uint32_t>(port), nullptr);
    lilv_instance_run(instance, 64);
    lilv_instance_run(instance, 0);

    // Connected again (the host's buffers): a run of no frames carries out a pending Pattern
    // change, and a run beyond the stated maximum is processed whole, as the VST 2 plug-in
    // processes a block of that size.
    auto fresh = lv2test::makeLv2(channels);
    fresh->start(44100.0, 256);
    lv2test::Vst2Reference vst2(channels, nullptr, 44100.0);
    fresh->controlPort(7) = 0.5f;
    vst2.plugin().setParameter(7, 0.5f);
    const auto input = lv2test::songInput(channels, 8192);
    std::vector<float> a0(8192), a1(8192), b0(8192), b1(8192);
    const float* in[2] = {input[0].data(), input.back().data()};
    float* outA[2] = {a0.data(), a1.data()};
    float* outB[2] = {b0.data(), b1.data()};
    fresh->run(in, outA, 0, nullptr);
    vst2.process(in, outB, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(fresh->parameter(7)), 4.0f / 9.0f);
    fresh->run(in, outA, 8192, nullptr);
    vst2.process(in, outB, 8192);
    EXPECT_EQ(lv2test::firstDifference(a0, b0), -1) << channels;
    if (channels == 2) {
      EXPECT_EQ(lv2test::firstDifference(a1, b1), -1);
    }
  }
}

}  // namespace
