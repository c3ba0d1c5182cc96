#pragma once
// The workstations working on one data folder of the file store. Without the
// network switch nothing is locked, so two workstations writing the same
// folder lose each other's documents; each running workstation therefore
// holds a lock on dat\stations.b for as long as it works: exclusive with the
// switch off (it must be alone), shared with it on (others may join, each
// under the store lock). A start that meets a holder it cannot share the
// folder with is refused and told how to switch network mode on. The kernel
// frees the lock of a workstation that ends or dies.
#include <QString>

namespace lmw {

// Takes this workstation's place on the data folder of the file table (once
// AssignFileNames has run). Again on the same folder it keeps the place it
// holds; on another it leaves the first. Raises StoreFatalError, after telling
// the operator, when another workstation works on the folder and the two
// cannot share it. A folder whose presence file cannot be made (read-only
// media, a folder not there) is joined without a place: the store's own
// errors tell of it later.
void JoinDataFolder();

// Gives the place up (the program ends, or its start is given up).
void LeaveDataFolder();

// The texts told to a workstation refused for another's presence: `networkOn`
// is this workstation's switch.
QString PresenceRefusalText(bool networkOn, const QString& dataFolder);

}  // namespace lmw
