#pragma once
// The body of a small settings dialog above its row of "Сохранить" and a
// closing button, right-aligned.
#include <QString>
#include <functional>

class QDialog;
class QLayout;
class QPushButton;

namespace lmw::shell {

// Returns the "Сохранить" button.
QPushButton* LayOutSaveButtons(QDialog* w, QLayout* body, const QString& closeText, const std::function<void()>& save,
                               const std::function<void()>& close);

}  // namespace lmw::shell
