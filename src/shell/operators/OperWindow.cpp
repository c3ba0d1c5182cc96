#include "shell/operators/OperWindow.h"

#include <QStringList>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperStore.h"

namespace lmw::shell {

namespace {

const QString kCancelMark = QString(QChar(1));

int indexOfCode(int32_t kod) {
  for (int i = 0; i < operList().Count(); ++i)
    if (operList().Items(i).Oper.Kod() == kod) return i;
  return -1;
}

// A holder of right 097 may change what belongs to non-administrators.
bool holds097For(const TProt& row) { return operList().IsDopRight(97, false) && !OperIsAdmin(row); }

struct NewPassword {
  QString first{}, again{};
  bool cancelled = false;
};
// The new password and its repetition, as the password change asks them.
NewPassword askNewPassword(const QString& name, const std::function<QString(const QString&)>& ask) {
  NewPassword p;
  p.first = ask(QStringLiteral("Введите новый пароль пользователя ") + name);
  if (p.first == kCancelMark) return {.cancelled = true};
  p.again = ask(QStringLiteral("Повторно введите новый пароль пользователя ") + name);
  if (p.again == kCancelMark) return {.cancelled = true};
  return p;
}
bool storePassword(TProt row, const QString& password, const QString& told) {
  row.setPassW(HashMD5Hex(password, 20));
  if (!operList().ChOper(row)) return false;
  ShowMessage({QStringLiteral("Сообщение !"), told, MsgIcon::Information});
  return true;
}

}  // namespace

bool OperIsAdmin(const TProt& r) { return (r.UserRight() & kAdminRight) != 0; }
bool OperIsTemplate(const TProt& r) { return TOperElem::CreateNew(r).OperIsGrup(); }

QString OperCellText(const std::vector<TProt>& rows, int row, int col) {
  const TProt& r = rows[size_t(row)];
  switch (col) {
    case 0: return QString::number(std::abs(r.Kod()));
    case 1: return OperIsTemplate(r) ? QStringLiteral("<< ") + r.Name() + QStringLiteral(" >>") : r.Name();
    case 2:
      if (r.Kod() < 0) return QStringLiteral("Удал.");
      return OperIsAdmin(r) ? QStringLiteral("A") : QString();
    case 3: {
      if (OperIsTemplate(r)) return QStringLiteral("Шаблон");
      const int gr = std::abs(r.Gr());
      if (gr == 0) return QString();
      for (size_t i = 1; i < rows.size(); ++i)
        if (std::abs(rows[i].Kod()) == gr) return rows[i].Name();
      return QString();
    }
    default: return QString();
  }
}

bool MayRename(const TProt& row) {
  if (globals().FlagCD || row.Kod() == 0) return false;
  if (operList().IsRight(kAdminRight, false) || holds097For(row)) return true;
  ShowMessCode(201);
  return false;
}

void RenameOper(TProt row, const QString& name) {
  row.setName(name.left(20));
  operList().ChOper(row);
}

bool ChangeOperPassword(TProt row, const std::function<QString(const QString&)>& ask) {
  if (globals().FlagCD) return false;
  const QString name = row.Name();
  if (row.Kod() == 0 &&
      !MesQuestionWarn(QStringLiteral("Вы уверены в том, что пароль пользователя ") + name +
                       QStringLiteral(" необходимо изменить ?")))
    return false;
  const bool admin = operList().IsRight(kAdminRight, false);
  const bool noOldNeeded = admin || holds097For(row);
  if (!noOldNeeded && row.Kod() != globals().CurOperCode) {
    ShowMessCode(201);
    return false;
  }
  const QString oldPass = ask(QStringLiteral("Введите старый пароль пользователя ") + name);
  if (oldPass == kCancelMark) return false;
  const NewPassword typed = askNewPassword(name, ask);
  if (typed.cancelled) return false;
  const int at = indexOfCode(row.Kod());
  if (!noOldNeeded && (at < 0 || !operList().PassWMatches(at, oldPass))) return false;
  if (typed.first != typed.again) return false;
  return storePassword(row, typed.first, QStringLiteral("Пароль пользователя ") + name + QStringLiteral(" успешно изменен."));
}

bool PasswordMustChange(const QString& typed) {
  return typed.isEmpty() || typed == QLatin1String(kBuiltInAdminPassword) || typed == InitialAdminPassword();
}

bool ChangeOwnPasswordAtLogin(const std::function<QString(const QString& prompt)>& ask) {
  const int at = indexOfCode(globals().CurOperCode);
  if (at < 0) return false;
  TProt row = operList().Items(at).Oper;
  const QString name = row.Name();
  const QString quoted = QStringLiteral("«") + name.trimmed() + QStringLiteral("»");
  ShowMessage({QStringLiteral("Сообщение !"),
               QStringLiteral("Пользователь ") + quoted +
                   QStringLiteral(" вошел с пустым или начальным паролем.\nДля продолжения работы задайте новый пароль."),
               MsgIcon::Warning});
  for (;;) {
    const NewPassword typed = askNewPassword(name, ask);
    if (typed.cancelled) return false;
    QString wrong;
    if (typed.first != typed.again)
      wrong = QStringLiteral("Введенные пароли не совпадают.");
    else if (PasswordMustChange(typed.first))
      wrong = QStringLiteral("Новый пароль не должен быть пустым или совпадать с начальным.");
    if (wrong.isEmpty())
      return storePassword(row, typed.first, QStringLiteral("Новый пароль пользователя ") + quoted + QStringLiteral(" сохранен."));
    ShowMessage({QStringLiteral("Ошибка !"), wrong + QStringLiteral("\nПовторите ввод."), MsgIcon::Error});
  }
}

bool& OperServiceMode() {
  static bool on = false;
  return on;
}

bool MayExportRights(const TProt& row) { return !OperIsAdmin(row) && row.Kod() > 0; }

QByteArray RightsFileText(const TProt& row) {
  return QByteArray::number(row.UserRight()) + "\r\n" + row.DopUR().toLatin1() + "\r\n";
}

void ReadRightsFileText(const QByteArray& text, TProt& row) {
  const QList<QByteArray> lines = text.split('\n');
  bool ok = false;
  const qint64 mask = lines.value(0).trimmed().toLongLong(&ok);
  if (!ok) throw RightsFileError("the first line of the rights file is not a number");
  row.setUserRight(static_cast<uint32_t>(mask & 0xFFFFFFFF));
  row.setDopUR(QString::fromLatin1(lines.value(1)).remove(QLatin1Char('\r')).left(255));
}

}  // namespace lmw::shell
