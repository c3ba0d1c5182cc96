#pragma once
// The runs of the family C windows in the manufacturer reports' engine: the
// middle of a run by the row's set, and the sending after the print file.
namespace lmw::maker {

struct MakerRun;

// False when the row's set is not one of this family's.
bool WriteFamilyCSet(MakerRun& run);
// Sends the set where its window does; a failure goes to run.sendError.
void SendFamilyCSet(MakerRun& run);
// Gives the engine this family's writers, once.
void InstallFamilyCSets();

}  // namespace lmw::maker
