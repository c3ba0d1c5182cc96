#pragma once
// The cores this process may run on: the ones its affinity allows (taskset,
// a container's cpuset) and no more than its cgroup's CPU quota gives.
// std::thread::hardware_concurrency() counts the machine's, so work split
// by it on a container given two of sixteen cores ran in sixteen parts
// that waited on each other.
#include <QByteArray>

namespace lmw::sys {

// Taken once for the process.
int usableCores();

// As the system says it now, for the calling thread.
int usableCoresNow();

// The parts of work the size of which asks for `wanted` of them: at least
// one and no more than `cores`; partsOnCores takes the process's cores.
// Parts beyond the cores only wait on each other.
int partsWithin(long long wanted, int cores);
int partsOnCores(long long wanted);

// The cores a cgroup's "cpu.max" text ("max 100000", "200000 100000")
// allows, rounded up; 0 for no limit or a text it does not read.
int coresOfQuota(const QByteArray& cpuMax);

}  // namespace lmw::sys
