#pragma once
// Registration of the journal (M), the file-mode return editor, the merging
// of invoices and the invoice lists of the retail modification.
namespace lmw {
namespace shell {
class WindowRegistry;
}
void registerCashJournalWindows(shell::WindowRegistry& registry);
}  // namespace lmw
