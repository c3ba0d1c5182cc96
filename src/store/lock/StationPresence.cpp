#include "store/lock/StationPresence.h"

#include <cerrno>

#include <QDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/LockFile.h"
#include "store/FileTable.h"

namespace lmw {

namespace {

struct Place {
  fs::LockFile file;
  QString path;
  bool exclusive = false;
};

Place& place() {
  static Place p;
  return p;
}

const QString kHowToSwitch = QStringLiteral(
    "Сетевой режим включается в окне \"Настройка конфигурации программы\": страница \"Система\", флажок \"Работа в "
    "сети\" (в файле COMMON\\Global.ini папки данных это раздел [System], строка NetWork=1); он действует для всех "
    "рабочих мест этой папки после их нового запуска.");

}  // namespace

QString PresenceRefusalText(bool networkOn, const QString& dataFolder) {
  const QString folder = QDir::toNativeSeparators(dataFolder);
  const QString end = QStringLiteral("\n\nСейчас работа программы будет завершена.");
  if (networkOn)
    return QStringLiteral("С папкой данных \"%1\" сейчас работает программа на другом рабочем месте, где сетевой режим "
                          "выключен. Пока она там работает, другие рабочие места не могут работать с этой папкой: "
                          "документы, записанные одновременно, терялись бы.\n\nЗавершите работу программы на том "
                          "рабочем месте и запустите её снова с включённым сетевым режимом. ")
               .arg(folder) +
           kHowToSwitch + end;
  return QStringLiteral("С папкой данных \"%1\" уже работает программа на другом рабочем месте (или ещё одна копия "
                        "программы на этом). Без сетевого режима с папкой данных может работать только одно рабочее "
                        "место: документы, записанные с двух мест одновременно, теряются.\n\nЧтобы работать с одной "
                        "папкой на нескольких рабочих местах, включите сетевой режим. ")
             .arg(folder) +
         kHowToSwitch + end;
}

void JoinDataFolder() {
  const Globals& g = globals();
  Place& p = place();
  const QString path = fileTable().stations.path;
  const bool exclusive = !g.FlagNetWork;
  if (p.file.held() && p.path == path && p.exclusive == exclusive) return;
  LeaveDataFolder();
  if (g.FlagCD) return;  // read-only media: nobody writes
  if (p.file.tryAcquire(path, exclusive ? fs::LockFile::Exclusive : fs::LockFile::Shared, fs::LockFile::Create)) {
    p.path = path;
    p.exclusive = exclusive;
    return;
  }
  if (p.file.error() != EAGAIN) return;
  const QString text = PresenceRefusalText(g.FlagNetWork, g.DirBase);
  ShowMessage({QStringLiteral("Ошибка !"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
  throw StoreFatalError(text);
}

void LeaveDataFolder() {
  Place& p = place();
  p.file.close();
  p.path.clear();
}

}  // namespace lmw
