/*
 * Maps window class names to factories and hands out the QObject a factory makes, turning to the
 * placeholder factory for names not registered. Created windows are remembered through QPointer,
 * so the registry does not own them and reads a destroyed one as null. The free functions work on
 * such pointers: a placeholder records the preset or call as text, a real window gets it through
 * its meta-object.
 */
#include "shell/WindowRegistry.h"

#include <QFile>

#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

namespace lmw::shell {

void WindowRegistry::add(const QString& className, int subsystem, WindowFactory factory) {
  // Registering a name again replaces its earlier subsystem and factory.
  classes_[className] = {subsystem, std::move(factory)};
}

bool WindowRegistry::has(const QString& className) const { return classes_.count(className) != 0; }

int WindowRegistry::subsystem(const QString& className) const {
  auto it = classes_.find(className);
  return it == classes_.end() ? 0 : it->second.subsystem;
}

QStringList WindowRegistry::classes() const {
  QStringList out;
  for (const auto& c : classes_) out << c.first;
  return out;
}

void WindowRegistry::setTitle(const QString& className, const QString& title) {
  // An empty title is not stored, since emplace keeps the first entry and would then ignore a
  // later real name.
  if (!title.isEmpty()) titles_.emplace(className, title);
}

QString WindowRegistry::title(const QString& className) const {
  auto it = titles_.find(className);
  return it == titles_.end() ? QString() : it->second;
}

QObject* WindowRegistry::create(const WindowRequest& r) {
  QObject* w = nullptr;
  if (auto it = classes_.find(r.className); it != classes_.end()) {
    w = it->second.factory(r.owner, r.args);
  } else if (pending_) {
    WindowRequest named = r;
    if (named.caption.isEmpty()) named.caption = title(r.className);
    w = pending_(named);
  }
  // A null result leaves the earlier current instance in place.
  if (w) current_[r.className] = w;
  return w;
}

QObject* WindowRegistry::current(const QString& className) const {
  auto it = current_.find(className);
  return it == current_.end() ? nullptr : it->second.data();
}

QObject* WindowRegistry::hidden(const WindowRequest& r) {
  // The reference stays valid because std::map does not move its entries on insertion. Once the
  // window is destroyed the QPointer is null and the next call makes a new one.
  QPointer<QObject>& h = hidden_[r.className];
  if (!h) h = create(r);
  return h.data();
}

WindowRegistry& windowRegistry() {
  static WindowRegistry r;
  return r;
}

// PendingPresets is not a QObject, so this cross-cast succeeds only for an object that derives
// from both.
PendingPresets* pendingPresets(QObject* w) { return dynamic_cast<PendingPresets*>(w); }

bool SetWindowProperty(QObject* w, const char* name, const QVariant& value) {
  if (!w) return false;
  if (PendingPresets* p = pendingPresets(w)) {
    p->properties << QString::fromLatin1(name) + QLatin1Char('=') + value.toString();
    return true;
  }
  const int i = w->metaObject()->indexOfProperty(name);
  return i >= 0 && w->metaObject()->property(i).write(w, value);
}

bool InvokeWindow(QObject* w, const char* method) {
  if (!w) return false;
  if (PendingPresets* p = pendingPresets(w)) {
    p->invoked << QString::fromLatin1(method);
    return true;
  }
  return QMetaObject::invokeMethod(w, method, Qt::DirectConnection);
}

bool InvokeWindow(QObject* w, const char* method, const QList<int>& args) {
  // Checked before the placeholder branch, so a placeholder does not record an argument count that
  // a real window would be refused.
  if (!w || args.isEmpty() || args.size() > 2) return false;
  if (PendingPresets* p = pendingPresets(w)) {
    QStringList a;
    for (int v : args) a << QString::number(v);
    p->invoked << QString::fromLatin1(method) + QLatin1Char('(') + a.join(QLatin1Char(',')) + QLatin1Char(')');
    return true;
  }
  if (args.size() == 1) return QMetaObject::invokeMethod(w, method, Qt::DirectConnection, Q_ARG(int, args[0]));
  return QMetaObject::invokeMethod(w, method, Qt::DirectConnection, Q_ARG(int, args[0]), Q_ARG(int, args[1]));
}

void ShowWindow(QObject* w) {
  if (w) QMetaObject::invokeMethod(w, "show", Qt::DirectConnection);
}

int ShowWindowModal(QObject* w) {
  // Stays 0 when the window has no exec() and is merely shown.
  int rc = 0;
  if (w && w->metaObject()->indexOfMethod("exec()") >= 0)
    QMetaObject::invokeMethod(w, "exec", Qt::DirectConnection, Q_RETURN_ARG(int, rc));
  else
    ShowWindow(w);
  return rc;
}

void EditTextFileModal(QObject* owner, const QString& path) {
  if (!QFile::exists(path)) {
    // The file closes at the end of this block, before the editor opens.
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
  }
  WindowRequest r;
  r.className = QStringLiteral("TEditForm");
  r.subsystem = 15;
  r.owner = owner;
  r.args = {path};
  if (QObject* w = windowRegistry().create(r)) ShowWindowModal(w);
}

}  // namespace lmw::shell
