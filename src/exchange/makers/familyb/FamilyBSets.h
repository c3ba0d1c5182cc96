#pragma once
// The runs of the family B windows in the manufacturer reports' engine:
// the middle of a run (period, files, rows) by the row's set, and the
// sending after the print file (the Norvel set by mail).
namespace lmw::maker {

struct MakerRun;

// The files are in run.written. Errors raise after the store lock, when
// taken, is released.
void WriteFamilyBSet(MakerRun& run);
// Mails the set where its window does; a failure goes to run.sendError.
void SendFamilyBMail(MakerRun& run);

}  // namespace lmw::maker
