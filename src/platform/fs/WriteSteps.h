#pragma once
// A count of the writes of record files, for the tests that stop a process
// at every write of an operation: the hook runs before each write or
// truncation of any record file of this process. None is set in the program.
namespace lmw::fs {

using WriteStepHook = void (*)();
void setWriteStepHook(WriteStepHook hook);  // nullptr: none

}  // namespace lmw::fs
