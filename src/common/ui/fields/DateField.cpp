#include "common/ui/fields/DateField.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QVariant>

#include "base/messages/MessageBox.h"

namespace lmw {

namespace {

constexpr const char* kFieldName = "lmwDateField";
constexpr const char* kShownText = "lmwDateShown";

bool hasDigit(const QString& text) {
  for (QChar c : text)
    if (c.isDigit()) return true;
  return false;
}

}  // namespace

std::optional<QDate> ReadFieldDate(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{2}|\\d{4})\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int y = m.captured(3).toInt();
  if (m.captured(3).size() == 2) y += y <= 90 ? 2000 : 1900;
  const QDate d(y, m.captured(2).toInt(), m.captured(1).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString DateFieldErrorText(const QString& field, const QString& text) {
  if (!hasDigit(text)) return QStringLiteral("В поле «%1» не указана дата. Введите дату в виде ДД.ММ.ГГ.").arg(field);
  return QStringLiteral("В поле «%1» неверная дата «%2»: такой даты нет. Введите дату в виде ДД.ММ.ГГ.")
      .arg(field, text.trimmed());
}

void InstallDateField(QLineEdit* edit, const QString& field) {
  edit->setProperty(kFieldName, field);
  // What the window puts into the field (the document's date, or no date
  // where the document has none) is what a refused date gives way to; what
  // the operator types is not, until it is accepted.
  const auto shown = [edit](const QString& text) {
    if (!edit->isModified() && (ReadFieldDate(text) || !hasDigit(text))) edit->setProperty(kShownText, text);
  };
  shown(edit->text());
  QObject::connect(edit, &QLineEdit::textChanged, edit, shown);
}

bool AcceptDateField(QLineEdit* edit) {
  const QString text = edit->text();
  if (ReadFieldDate(text)) {
    edit->setProperty(kShownText, text);
    return true;
  }
  // The field shows its date again before the message: the focus the
  // message takes ends the edit once more, and that finds a good date.
  const QVariant shown = edit->property(kShownText);
  if (shown.isValid()) edit->setText(shown.toString());
  QString field = edit->property(kFieldName).toString();
  if (field.isEmpty()) field = QStringLiteral("Дата");
  ShowMessage({QStringLiteral("Внимание !"), DateFieldErrorText(field, text), MsgIcon::Warning});
  edit->setFocus();
  edit->selectAll();
  return false;
}

}  // namespace lmw
