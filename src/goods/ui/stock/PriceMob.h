#pragma once
// The handheld folder dialogs the stock list's handheld sends ask through:
// the sales representatives' folder or, for the warehouse terminals, theirs.
// A test installs its own; the default is the handheld file dialog.
#include <QString>
#include <functional>

class QWidget;

namespace lmw::goods {

enum class MobFolder { Agent, Sklad };
using MobFileAsker =
    std::function<QString(QWidget* owner, MobFolder folder, const QString& defaultName, const QString& caption)>;
void SetMobFileAsker(MobFileAsker asker);
QString GetMobFileName(QWidget* owner, const QString& defaultName, const QString& caption);
QString GetMobFileNameSklad(QWidget* owner, const QString& defaultName, const QString& caption);

}  // namespace lmw::goods
