#pragma once
// The record rules of the format upgrade: for each step and each family of
// record files, how a record of the old layout becomes one of the new layout.
// Plain byte functions over whole records, so they run without files.
#include <cstdint>

namespace lmw::upgrade {

enum class Family : uint8_t { Money, Counterparties, Invoices, Receipts, Transfers, Goods, Lines, Acts };

// What the rules did that the operator is told about afterwards.
struct RuleStats {
  int64_t cutComments = 0;  // money comments cut to 10 characters
};

// Builds the new record (newSize bytes) from the old one (oldSize bytes) by
// the rule of the step for the family.
void convertRecord(Family f, int step, const unsigned char* old, int oldSize, unsigned char* out, int newSize,
                   RuleStats& stats);

// convertRecord over count records that follow one another in old and in
// out.
void convertRecords(Family f, int step, const unsigned char* old, int oldSize, unsigned char* out, int newSize,
                    int64_t count, RuleStats& stats);

// The in-place passes (steps 3 and 8 on goods cards and document lines):
// changes the record where it lies. Running one twice changes nothing more.
void convertInPlace(Family f, int step, unsigned char* rec);

}  // namespace lmw::upgrade
