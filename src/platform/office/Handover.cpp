/*
 * Passes a file path to the installed launcher, or to a built-in desktop one when none is set. The
 * choice rests on one global pointer, read anew at each handOver.
 */
#include "platform/office/Handover.h"

#include <QGuiApplication>
#include <QProcess>

namespace lmw::office {

namespace {
Launcher* g_launcher = nullptr;
}

void DesktopLauncher::open(const QString& path) {
  const QString platform = QGuiApplication::platformName();
  // The platform name is empty when no QGuiApplication exists.
  if (platform.isEmpty() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    qInfo("Файл готов: %s", qUtf8Printable(path));
    return;
  }
  if (!QProcess::startDetached(QStringLiteral("xdg-open"), {path}))
    qWarning("Не удалось открыть файл %s", qUtf8Printable(path));
}

Launcher& launcher() {
  static DesktopLauncher desktop;
  return g_launcher ? *g_launcher : desktop;
}

void setLauncher(Launcher* l) { g_launcher = l; }

void handOver(const QString& path) { launcher().open(path); }

// Keeps the launcher found here and puts it back at the end, so nested scopes must end in reverse
// order.
ScopedJournalLauncher::ScopedJournalLauncher() : prev_(g_launcher) { g_launcher = &journal; }
ScopedJournalLauncher::~ScopedJournalLauncher() { g_launcher = prev_; }

}  // namespace lmw::office
