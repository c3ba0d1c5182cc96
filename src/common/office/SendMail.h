#pragma once
// The mail of the send buttons: one message with the firm's account from the
// shared settings, a body of the report name, the time and the optional
// "mail.txt" of the COMMON folder, and files attached. QtCore only.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace lmw {

class MailError : public std::runtime_error {
 public:
  explicit MailError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// One address: "@" and "." present, the first of each before the last
// character, and nothing that could break out of an address.
bool MailAddressAccepted(const QString& address);
// A recipient text of one or more addresses separated by ";" or ",".
QStringList SplitMailAddresses(const QString& text);
// Empty when every address of the text is accepted; otherwise the message.
QString CheckMailRecipients(const QString& text);

// The port setting as a number: 25 when it is not a whole number in range.
int MailPortNumber(const QString& setting);

struct MailContent {
  QString subject;
  QStringList bodyLines;
};
// Subject and body lines for a report name at a time, with mail.txt lines
// from commonFolder when it has one.
MailContent BuildMailContent(const QString& infoSt, const QDateTime& now, const QString& commonFolder);

// Sorted without case, a path given twice kept once, blank ones dropped.
QStringList MailAttachmentList(const QStringList& paths);

enum class MailOutcome { Sent, ConnectFailed };
// Builds and sends with the settings of globals() (the password plain or
// sealed with the installation key). Throws MailError for a refused
// recipient, a missing attachment, a password that does not open or a
// refused send.
MailOutcome SendReportMail(const QString& recipients, const QString& infoSt, const QStringList& attachments);
// The same send with a subject and body of the caller's own (the same
// account, the same checks).
// With inOrder the attachments go in the order given (a manufacturer's set),
// otherwise sorted.
MailOutcome SendMailContent(const QString& recipients, const MailContent& content, const QStringList& attachments,
                            bool inOrder = false);

}  // namespace lmw
