#pragma once

#include <QString>

#include <string>

// The one ordering of list cell texts, used for every column: two all-digit texts compare as
// numbers, anything else compares by its GB18030 bytes taken as signed values, so Chinese text
// orders before ASCII and a prefix before the longer text.

// True when every character is one of the digits 0 to 9; the empty text counts as all digits.
bool IsAllDigits(const QString& text);

// 1 when a orders after b, -1 when before, 0 when equal.
int CompareCellTexts(const QString& a, const QString& b);

// The direction of the next sort by `column`: choosing the last sorted column again flips the
// direction, another column keeps it. Directions are 1 ascending, 0 descending.
int NextSortAscending(int column, int lastColumn, int lastAscending);

// A cell text prepared once for many comparisons; Compare gives exactly CompareCellTexts of
// the two texts.
class CellSortKey {
  public:
    explicit CellSortKey(const QString& text);

    int Compare(const CellSortKey& other) const;

  private:
    // The GB18030 bytes with their top bit flipped, so unsigned comparison gives signed order.
    std::string m_bytes;
    bool m_allDigits;
    double m_number;
};
