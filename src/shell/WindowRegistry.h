#pragma once
// The one way windows are created by name: each window class is registered
// with its factory and subsystem by the library that holds it (one
// registration function per library, called at start). The menu, the
// start-up objects and the command-line jobs are tables of class names over
// it. A class not registered yet opens a visible placeholder that names the
// window by its caption (the caller's, or the Russian name known for the
// class) and says it is not built yet, so every caller can be tried before
// the window exists; the real window replaces it without any caller changing.
//
// Core code holds windows as QObject pointers: it shows them and presets
// them through Qt's meta-object calls, with no widget header.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>

class QObject;

namespace lmw::shell {

// What a caller asks for.
struct WindowRequest {
  QString className;  // "TFormInfoDesk"
  int subsystem = 0;  // the caller's knowledge, for a class not registered yet
  QString caption;    // the caller's caption of the window (menu item text)
  QObject* owner = nullptr;
  QVariantList args;
};

// Makes a window; Owner may be null (the application owns it).
using WindowFactory = std::function<QObject*(QObject* owner, const QVariantList& args)>;

// What a placeholder keeps of the presets callers gave it.
class PendingPresets {
 public:
  virtual ~PendingPresets() = default;
  QString className;
  int subsystem = 0;
  QVariantList args;
  QStringList properties;  // "FlagAuto=true"
  QStringList invoked;     // method names, in call order
};

class WindowRegistry {
 public:
  void add(const QString& className, int subsystem, WindowFactory factory);
  bool has(const QString& className) const;
  // The registered subsystem, or 0.
  int subsystem(const QString& className) const;
  QStringList classes() const;

  // The Russian name of a window class (a menu item's caption), used for a
  // placeholder whose caller gave no caption. The first name given stays.
  void setTitle(const QString& className, const QString& title);
  QString title(const QString& className) const;

  // Creates the window (the placeholder when unregistered) and keeps it as
  // the class's current instance. Null only when neither exists.
  QObject* create(const WindowRequest& r);
  // The class's latest instance still alive, or null.
  QObject* current(const QString& className) const;
  // The class's one hidden instance that callers share for unattended work
  // (the exchange's timer sends): made on first need and never shown by the
  // registry, kept while it lives; a window opened by the menu is another.
  QObject* hidden(const WindowRequest& r);

  // The factory of placeholders, installed by the window library.
  using PendingFactory = std::function<QObject*(const WindowRequest& r)>;
  void setPendingFactory(PendingFactory f) { pending_ = std::move(f); }

 private:
  struct Entry {
    int subsystem = 0;
    WindowFactory factory;
  };
  std::map<QString, Entry> classes_;
  std::map<QString, QPointer<QObject>> current_;
  std::map<QString, QPointer<QObject>> hidden_;
  std::map<QString, QString> titles_;
  PendingFactory pending_;
};

WindowRegistry& windowRegistry();

// A placeholder's presets, or null for a real window.
PendingPresets* pendingPresets(QObject* w);
// Sets a declared property of a window (a placeholder records it); false
// when the window has no such property.
bool SetWindowProperty(QObject* w, const char* name, const QVariant& value);
// Calls an invokable method or slot without arguments (a placeholder records
// it); false when the window has none of that name.
bool InvokeWindow(QObject* w, const char* method);
// The same with one or two int arguments (a document window's Find: mode,
// number); a placeholder records "Find(3,12)".
bool InvokeWindow(QObject* w, const char* method, const QList<int>& args);
// Shows a window non-modal; ShowWindowModal runs it and gives the dialog
// result (0 for a window that is no dialog).
void ShowWindow(QObject* w);
int ShowWindowModal(QObject* w);
// The built-in text editor on a file (made empty when missing), modal.
void EditTextFileModal(QObject* owner, const QString& path);

}  // namespace lmw::shell
