/*
 * Builds the operator's message for a failed file operation from what was attempted, the path and
 * the errno value. The constructor passes these through compose(), which takes the reason from
 * reasonOf(); SystemErrorText() gives that same reason alone.
 */
#include "platform/fs/IoError.h"

#include <cerrno>

namespace lmw::fs {

namespace {
// The system's reason in Russian: the operator reads these, and the C
// library's own texts follow the process locale, which is seldom Russian.
QString reasonOf(int code) {
  switch (code) {
    case ENOENT: return QStringLiteral("файл или папка не найдены");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case ENOSPC: return QStringLiteral("нет места на диске");
    case EDQUOT: return QStringLiteral("превышена квота диска");
    case EEXIST: return QStringLiteral("файл уже существует");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    case ENOTDIR: return QStringLiteral("часть пути не является папкой");
    case EIO: return QStringLiteral("ошибка ввода-вывода устройства");
    case EBUSY:
    case EAGAIN: return QStringLiteral("файл занят другой программой");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN: return QStringLiteral("сетевой диск недоступен");
    // A code without its own text still shows its number, so the operator can pass it on.
    default: return QStringLiteral("системная ошибка %1").arg(code);
  }
}

// With "Ошибка чтения файла", "/a" and EIO this gives "Ошибка чтения файла: /a (ошибка
// ввода-вывода устройства)"; code 0 leaves out the brackets.
QString compose(const QString& what, const QString& path, int code) {
  QString t = what + QStringLiteral(": ") + path;
  if (code) t += QStringLiteral(" (") + reasonOf(code) + QStringLiteral(")");
  return t;
}
}  // namespace

// The text is composed twice because the base class is initialised before text_: what() carries it
// as UTF-8, text() as a QString.
IoError::IoError(const QString& what, const QString& path, int code)
    : std::runtime_error(compose(what, path, code).toStdString()),
      path_(path),
      code_(code),
      text_(compose(what, path, code)) {}

}  // namespace lmw::fs

namespace lmw::fs {
QString SystemErrorText(int code) { return reasonOf(code); }
}  // namespace lmw::fs
