/*
 * Works out how many cores the process may use, from the hardware, its CPU affinity and its cgroup
 * quota, and limits the number of parts a job is split into by that.
 */
#include "platform/sys/Cores.h"

#include <sched.h>

#include <QFile>
#include <QList>
#include <algorithm>
#include <thread>

namespace lmw::sys {

// Rounds quota over period up: "150000 100000" gives 249999 / 100000 = 2 cores. Zero means no
// usable limit, and the result is capped at 65536.
int coresOfQuota(const QByteArray& cpuMax) {
  const QList<QByteArray> f = cpuMax.trimmed().split(' ');
  if (f.size() != 2) return 0;
  bool quotaRead = false, periodRead = false;
  const qlonglong quota = f[0].toLongLong(&quotaRead), period = f[1].toLongLong(&periodRead);
  if (!quotaRead || !periodRead || quota <= 0 || period <= 0) return 0;  // "max": no limit
  return int(std::min<qlonglong>((quota + period - 1) / period, 1 << 16));
}

int usableCoresNow() {
  int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) cores = std::max(1, CPU_COUNT(&set));
  QFile max(QStringLiteral("/sys/fs/cgroup/cpu.max"));
  if (max.open(QIODevice::ReadOnly)) {
    if (const int quota = coresOfQuota(max.read(64)); quota > 0) cores = std::min(cores, quota);
  }
  return cores;
}

int usableCores() {
  // Measured once, at the first call; later changes of affinity or quota are not seen.
  static const int cores = usableCoresNow();
  return cores;
}

// At least one part even for zero: wanted 10 on 4 cores gives 4, wanted 0 gives 1.
int partsWithin(long long wanted, int cores) { return int(std::clamp<long long>(wanted, 1, std::max(cores, 1))); }

int partsOnCores(long long wanted) { return partsWithin(wanted, usableCores()); }

}  // namespace lmw::sys
