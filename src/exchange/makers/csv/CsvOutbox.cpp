/*
 * Mails the files waiting in a folder as one message and then moves them into a dated archive
 * folder below it. SendCsvOutbox does the listing, sending and moving in that order, so a file
 * leaves the folder only after the mail was reported sent. OutboxMailTexts and OutboxResultText
 * only build the texts.
 */
#include "exchange/makers/csv/CsvOutbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "base/Globals.h"
#include "common/office/SendMail.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"

namespace lmw::maker {

namespace {

QString moment(const QDateTime& t) {
  return t.date().toString(globals().ShortDateFormat) + QLatin1Char(' ') + t.time().toString(QStringLiteral("H:mm:ss"));
}
QString day(TDateTime d) { return toQDate(d).toString(globals().ShortDateFormat); }

}  // namespace

MailContentTexts OutboxMailTexts(const QDateTime& now, TDateTime datb, TDateTime date) {
  const QString period = day(datb) + QStringLiteral(" - ") + day(date);
  MailContentTexts t;
  t.subject = QStringLiteral("Автоматическая отправка отчета ") + moment(now) + QLatin1Char(' ') + period;
  t.body = {QStringLiteral("Автоматическая отправка отчета"), QStringLiteral("Дата и время : ") + moment(now), period};
  return t;
}

OutboxResult SendCsvOutbox(const QString& folderText, const QString& recipients, TDateTime datb, TDateTime date,
                           const QString& pattern) {
  const QString folder = fs::resolveNoCase(folderText.trimmed());
  const QDateTime now = sys::clock().now();
  // The archive folder is named by the day of sending, not by the report period.
  const QString archive = folder + QStringLiteral("/Arhiv/") + now.toString(QStringLiteral("yyyy-MM-dd"));
  if (!QDir().mkpath(folder) || !QDir().mkpath(archive))
    throw std::runtime_error(QStringLiteral("Не удалось создать папку %1").arg(archive).toStdString());
  QStringList list;
  const QDir d(folder);
  for (const QFileInfo& fi : d.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    list << fi.absoluteFilePath();
  OutboxResult r;
  // Comes after the folders are made, so they exist even when there is nobody to send to; the
  // result then has attempted false.
  if (recipients.trimmed().isEmpty()) return r;
  r.attempted = true;
  // A file may vanish between the listing and the sending; only those still there are attached.
  QStringList present;
  for (const QString& p : list)
    if (QFileInfo::exists(p)) present << p;
  const MailContentTexts t = OutboxMailTexts(now, datb, date);
  if (SendMailContent(recipients.trimmed(), {t.subject, t.body}, present) != MailOutcome::Sent) return r;
  r.connected = true;
  for (const QString& p : list) {
    // Counts every listed file, also one that was gone before the sending.
    ++r.count;
    // A file already archived today under this name stays for the next sending.
    if (QFileInfo::exists(p)) QFile::rename(p, archive + QLatin1Char('/') + QFileInfo(p).fileName());
  }
  return r;
}

QString OutboxResultText(const OutboxResult& r) {
  return QStringLiteral("Отправлено на сервер обмена ") + QString::number(r.count) + QStringLiteral(" файлов.");
}

}  // namespace lmw::maker
