#include "common/widgets/LimitedTextValidator.h"

#include "common/core/TextCodec.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool Takes(CharFilter filter, QChar c) {
    switch (filter) {
    case CharFilter::Digits:
        return IsDigit(c);
    case CharFilter::SingleLine:
        return c.category() != QChar::Other_Control && c != QChar::LineSeparator &&
               c != QChar::ParagraphSeparator;
    case CharFilter::MultiLine:
        break;
    }
    return true;
}

// What the filter takes of `input`, the cursor moved back over what it dropped before it.
LimitedText Filtered(const QString& input, int cursor, CharFilter filter) {
    const QString typed = filter == CharFilter::Digits ? AsciiDigits(input) : input;
    LimitedText result{QString(), std::clamp(cursor, 0, int(typed.size()))};
    for (int i = 0; i < typed.size(); ++i) {
        if (Takes(filter, typed.at(i)))
            result.text.append(typed.at(i));
        else if (i < cursor)
            --result.cursor;
    }
    return result;
}

bool OpensIsolate(QChar c) {
    return c.direction() == QChar::DirLRI || c.direction() == QChar::DirRLI || c.direction() == QChar::DirFSI;
}

// The places of the direction embeddings, overrides and isolates that `text` opens and does not
// close, paired as the bidirectional algorithm pairs them: the end of an isolate also closes what
// was opened inside it, and an embedding's end does not reach out of an isolate.
QList<int> UnclosedDirections(const QString& text) {
    QList<int> open;
    for (int i = 0; i < text.size(); ++i) {
        switch (text.at(i).direction()) {
        case QChar::DirLRE:
        case QChar::DirRLE:
        case QChar::DirLRO:
        case QChar::DirRLO:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            open.append(i);
            break;
        case QChar::DirPDF:
            if (!open.isEmpty() && !OpensIsolate(text.at(open.last())))
                open.removeLast();
            break;
        case QChar::DirPDI:
            for (qsizetype last = open.size() - 1; last >= 0; --last) {
                if (OpensIsolate(text.at(open[last]))) {
                    open.resize(last);
                    break;
                }
            }
            break;
        default:
            break;
        }
    }
    return open;
}

// A cut can take the end of an embedding, override or isolate (U+202A to U+202E, U+2066 to
// U+2069) and keep its start, which would then turn the direction of all that follows it where
// the text is shown, beside other texts too: after a cut, every start left open goes.
void DropUnclosedDirections(LimitedText& kept) {
    const QList<int> open = UnclosedDirections(kept.text);
    for (auto at = open.rbegin(); at != open.rend(); ++at) {
        kept.text.remove(*at, 1);
        if (*at < kept.cursor)
            --kept.cursor;
    }
}

} // namespace

QString AsciiDigits(const QString& text) {
    QString ascii = text;
    for (QChar& c : ascii)
        if (c >= u'\uFF10' && c <= u'\uFF19')
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    return ascii;
}

LimitedText LimitTypedText(const QString& input, int cursor, int maxBytes, CharFilter filter,
                           int shownBytes) {
    LimitedText result = Filtered(input, cursor, filter);
    const int allowed = std::max(maxBytes, shownBytes);
    int excess = TextCodec::Gb18030Length(result.text) - allowed;
    if (excess <= 0)
        return result;
    result.cut = true;
    QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, result.text);
    chars.setPosition(result.cursor);
    int end = result.cursor;
    while (excess > 0 && end > 0) {
        const int start = int(chars.toPreviousBoundary());
        excess -= TextCodec::Gb18030Length(result.text.mid(start, end - start));
        end = start;
    }
    result.text.remove(end, result.cursor - end);
    result.cursor = end;
    // Text that was not typed at the cursor (nothing left before it to take back) is cut at the end.
    if (excess > 0)
        result.text = TextCodec::TruncateToGb18030(result.text, allowed);
    result.cursor = std::min(result.cursor, int(result.text.size()));
    DropUnclosedDirections(result);
    return result;
}

bool AddsNoDigit(const QString& shown, const QString& input, int cursor) {
    int start = 0;
    while (start < cursor && start < shown.size() && start < input.size() &&
           shown.at(start) == input.at(start))
        ++start;
    const QString added = AsciiDigits(input.mid(start, cursor - start));
    return !added.isEmpty() && std::none_of(added.begin(), added.end(), IsDigit);
}

LimitedTextValidator::LimitedTextValidator(int maxBytes, CharFilter filter, QLineEdit* edit)
    : QValidator(edit), m_maxBytes(maxBytes), m_filter(filter), m_shown(edit->text()) {
    edit->setValidator(this);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
}

// A change of which nothing is kept is refused, so the edit stays as it was and reports no change
// (a key typed at the limit does nothing); otherwise the edit takes what is kept. A digits field
// refuses digits the limit would cut too: what was left of a number would be another number.
QValidator::State LimitedTextValidator::validate(QString& input, int& pos) const {
    if (m_filter == CharFilter::Digits && AddsNoDigit(m_shown, input, pos))
        return Invalid;
    const LimitedText kept =
        LimitTypedText(input, pos, m_maxBytes, m_filter, TextCodec::Gb18030Length(m_shown));
    if ((kept.text == m_shown && input != m_shown) || (m_filter == CharFilter::Digits && kept.cut))
        return Invalid;
    input = kept.text;
    pos = kept.cursor;
    return Acceptable;
}

void SetTextWhole(QLineEdit* edit, const QString& text) {
    const QValidator* validator = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(validator);
}

PlainTextLimiter::PlainTextLimiter(int maxBytes, QPlainTextEdit* edit)
    : QObject(edit), m_edit(edit), m_maxBytes(maxBytes), m_shown(edit->toPlainText()) {
    connect(edit, &QPlainTextEdit::textChanged, this, &PlainTextLimiter::OnTextChanged);
}

void PlainTextLimiter::SetTextWhole(const QString& text) {
    m_settingWhole = true;
    m_edit->setPlainText(text);
    m_settingWhole = false;
    m_shown = text;
}

void PlainTextLimiter::OnTextChanged() {
    const QString text = m_edit->toPlainText();
    if (m_settingWhole || text == m_shown)
        return;
    QTextCursor cursor = m_edit->textCursor();
    const LimitedText kept = LimitTypedText(text, cursor.position(), m_maxBytes, CharFilter::MultiLine,
                                            TextCodec::Gb18030Length(m_shown));
    const QString before = std::exchange(m_shown, kept.text);
    if (kept.text != text) {
        // The kept text is the typed one with characters taken out; replace just the part between
        // the start and the end the two share, so the edit keeps its scroll position and the rest
        // of its undo steps.
        int start = 0;
        while (start < kept.text.size() && kept.text.at(start) == text.at(start))
            ++start;
        int shared = 0; // characters the two share at their end
        while (start + shared < kept.text.size() &&
               kept.text.at(kept.text.size() - 1 - shared) == text.at(text.size() - 1 - shared))
            ++shared;
        cursor.setPosition(start);
        cursor.setPosition(int(text.size()) - shared, QTextCursor::KeepAnchor);
        cursor.insertText(kept.text.mid(start, kept.text.size() - start - shared));
        cursor.setPosition(kept.cursor);
        m_edit->setTextCursor(cursor);
    }
    if (kept.text != before)
        emit TextChanged();
}
