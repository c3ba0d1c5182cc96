#pragma once
// The handheld file dialog's rules: where the last folder of each kind of
// handheld export is kept, how the typed file name is completed, and the
// emptying of a handheld folder. The dialog itself lives in ui/ and is
// installed at start; without it (no display) every request is cancelled.
#include <QString>
#include <functional>

namespace lmw::handheld {

// One request of the dialog: its caption, the proposed file name, whether
// the name may be changed, the settings key base ("EdMobDir" for the sales
// exports, "EdMobDirSklad" for the warehouse handheld) and whether the
// "Очистить КПК" button is offered.
struct MobDialogRequest {
  QString caption;
  QString fileName;
  bool nameEditable = false;
  QString keyBase = QStringLiteral("EdMobDir");
  bool clearVisible = true;
};

// The dialog: the chosen folder and file joined, or empty when cancelled.
using MobDialogFn = std::function<QString(const MobDialogRequest&)>;
void SetMobDialog(MobDialogFn fn);

// Shows the dialog for a sales export (key base "EdMobDir").
QString GetMobFileName(const QString& fileName, const QString& caption, bool nameEditable);
// The same for the warehouse handheld: key base "EdMobDirSklad", no clearing.
QString GetMobFileNameSklad(const QString& fileName, const QString& caption, bool nameEditable);

// The key of the last folder on this workplace: the base and the workplace
// number (0 without "NETUSER="), in [Def] of COMMON\mob.ini.
QString MobDirKey(const QString& keyBase);
QString ReadMobDir(const QString& keyBase);
// The typed name completed: blanks before the first ".ZZ" (any case) become
// "_", and ".zz" is appended unless the name already ends in ".ZZ".
QString CompleteMobFileName(QString name);
// The dialog's "Продолжить": stores the folder under the key and gives the
// folder and the completed name joined.
QString AcceptMobDialog(const QString& keyBase, const QString& dir, const QString& name);
// Deletes the "*.zz" files directly in the folder; those that cannot be
// deleted stay. The count deleted.
int ClearMobFolder(const QString& dir);

}  // namespace lmw::handheld
