#include "shell/start/StartUp.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include "platform/sys/Clock.h"
#include "shell/Scheduler.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/StationPresence.h"

namespace lmw::shell {

bool IsNewYearPeriod(const QDate& today) {
  const qint64 d1 = QDate(today.year(), 1, 1).daysTo(today);
  const qint64 d2 = today.daysTo(QDate(today.year() + 1, 1, 1));
  return d1 < 10 || d2 < 10;
}

QString SplashClass(const QStringList& args, const QDate& today) {
  if (!args.isEmpty() && args.first() == QLatin1String("not_tit")) return {};
  if (!IsNewYearPeriod(today)) return QStringLiteral("TFormTitul2009");
  return today.day() % 2 == 1 ? QStringLiteral("TFormTitulNG1") : QStringLiteral("TFormTitulNG");
}

const std::vector<StartUpObject>& StartUpObjects() {
  static const std::vector<StartUpObject> list = {
      {"TFormDuma3", 1},      {"TDataMod", 4},        {"TMainF", 6},         {"TFormKlient", 9},
      {"TFormPrint", 15},     {"TFormVKurs", 6},      {"TFormEdBox", 17},    {"TFormSetPrn", 15},
      {"TFormDuma", 1},       {"TFormDuma2", 1},      {"TFormEdVKurs", 6},   {"TFormInspUser", 6},
      {"TInfoBox", 1},        {"TFormFind", 1},       {"TInfoBoxWarn", 12},  {"TFormSelDat", 1},
      {"TFormSelGroup", 8},   {"TFormSelKlient", 9},  {"TFormSendMesTP", 31}, {"TFormMercuryHub", 28},
      {"TDataModSQLite", 4},  {"TDataModVitr", 4},
  };
  return list;
}

namespace {

// Whatever way start-up ends, the store's lock handles are closed and the
// workstation's place on the data folder is given up.
struct LockHandlesCloser {
  ~LockHandlesCloser() {
    flatStoreFileLock().forget();
    LeaveDataFolder();
  }
};

struct LongLived {
  std::vector<QPointer<QObject>> objects;
  ~LongLived() {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) delete it->data();
  }
};

}  // namespace

StartUpResult RunProgram(const QStringList& args, const StartUpHooks& hooks) {
  LockHandlesCloser closer;
  LongLived alive;
  StartUpResult res;
  WindowRegistry& reg = windowRegistry();

  res.splashClass = SplashClass(args, sys::clock().today());
  QPointer<QObject> splash;
  if (!res.splashClass.isEmpty() && reg.has(res.splashClass)) {
    splash = reg.create({res.splashClass, 6, {}, nullptr, {}});
    ShowWindow(splash);
    QCoreApplication::processEvents();
    // The splash stays while its timer runs; nothing else is created meanwhile.
    scheduler().runUntil([&] { return !splash || !splash->property("Timer3000Enabled").toBool(); });
  }

  // A class not registered yet is skipped: start-up goes on without it.
  auto make = [&](const QString& name, int subsystem) -> QObject* {
    QObject* obj = reg.has(name) ? reg.create({name, subsystem, {}, nullptr, {}}) : nullptr;
    if (obj) {
      alive.objects.emplace_back(obj);
      res.created << name;
      res.journal << QStringLiteral("создан ") + name;
    } else {
      res.journal << QStringLiteral("пропущен ") + name + QStringLiteral(" (подсистема ") +
                         QString::number(subsystem) + QStringLiteral(": класс не зарегистрирован)");
    }
    return obj;
  };
  for (const StartUpObject& o : StartUpObjects()) {
    const QString name = QString::fromLatin1(o.className);
    QObject* obj = make(name, o.subsystem);
    if (name == QLatin1String("TMainF") && hooks.mainFormCreate) hooks.mainFormCreate(obj);
  }

  delete splash.data();

  make(QStringLiteral("TFormTopProt"), 6);
  make(QStringLiteral("TFormPW"), 6);

  res.exitCode = hooks.runLoop ? hooks.runLoop() : QCoreApplication::exec();
  return res;
}

}  // namespace lmw::shell
