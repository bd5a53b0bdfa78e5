// An interrupted render leaves nothing behind: the temporary files of a run are registered
// here, and SIGINT, SIGTERM and SIGHUP (Ctrl+C, Ctrl+Break and closing the console window on
// Windows) remove them before the process ends with the conventional status 128 + the
// signal's number (130, 143, 129).
//
// On POSIX systems the signals are blocked in every thread and taken by a thread of their
// own (sigwait), so the cleanup may lock and allocate; on Windows the console control
// handler runs on a thread of its own anyway. A full disk, a failed write or read ends the
// run through the ordinary error path, which removes the same files. Files are created only
// under holdInterruptCleanup(), which the clean-up never lets go.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

namespace render {

// Once, before any other thread starts. An exception that no thread catches ends the process
// the same way, with a message and `failureStatus`, instead of an abort.
void installInterruptCleanup(int failureStatus);

void registerTemporary(const std::string& path);
void forgetTemporary(const std::string& path);
// Held while finished files are renamed into place, so that an interruption waits for a
// whole set of outputs instead of finding half of them moved; and while a file is made or
// opened by its name. The clean-up holds it from removing the files to the end of the
// process while the other threads run on, so a file they open after the removal is never
// made again behind it.
std::unique_lock<std::mutex> holdInterruptCleanup();

// What an interruption reports, in one line on standard error ("interrupted: 3 of 10 files
// written, the rest removed; nothing else changed") and the written files after it: the
// outputs a run is to write, and each as it is moved into place.
void expectOutputs(std::size_t count);
void noteWritten(const std::string& destination);
// Whether a progress line stands on the terminal without its newline: the report then
// starts on a fresh line.
void noteOpenLine(bool open);

}  // namespace render
