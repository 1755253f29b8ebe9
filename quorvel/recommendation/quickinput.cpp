/*
 * Matches typed text against an event's candidate names for quick ballot entry and decides what
 * Enter does. Each name is stored beside its pinyin initials, computed once when it is added, in
 * two vectors that share an index. The caller runs matches, shows what listed returns, and passes
 * those shown entries and the selected index back to onEnter, which uses personOf to map an entry
 * back to its name.
 */
#include "quickinput.h"

#include "core/pinyin.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// ASCII letters only, and never true for empty text; this decides whether matching uses the
// initials.
bool lettersOnly(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

// True for empty text, but onEnter tests for empty text before it calls this.
bool lettersAndDigitsOnly(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    });
}

// personOf looks for the last occurrence, so a name that contains this text still splits off the
// right suffix.
const QString kSuffix = u"  --  "_s;

} // namespace

QuickInput::QuickInput(const QStringList &candidateNames)
{
    for (const QString &name : candidateNames)
        addCandidate(name);
}

void QuickInput::addCandidate(const QString &name)
{
    QString compact = name;
    // Half-width and ideographic spaces are removed only for the initials; the stored and listed
    // name keeps them.
    compact.remove(u' ').remove(QChar(0x3000));
    m_names.push_back(name);
    m_initials.push_back(PinyinInitials(compact, true));
}

QStringList QuickInput::matches(const QString &text) const
{
    // After upper-casing, names are compared case-sensitively: "zs" becomes "ZS" and is matched
    // against the initials, while "ab1" becomes "AB1" and matches only names that start with
    // "AB1".
    const QString typed = text.toUpper();
    QStringList found;
    if (typed.isEmpty())
        return found;
    const bool byInitials = lettersOnly(typed);
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const QString &subject = byInitials ? m_initials[i] : m_names[i];
        if (subject.startsWith(typed, byInitials ? Qt::CaseInsensitive : Qt::CaseSensitive))
            found << m_names[i];
    }
    return found;
}

QStringList QuickInput::listed(const QStringList &matches)
{
    if (matches.size() <= 1)
        return matches;
    QStringList entries;
    // Only the first nine entries get a number; a single match is returned bare.
    for (int i = 0; i < matches.size(); ++i)
        entries << (i < 9 ? matches[i] + kSuffix + QString::number(i + 1) : matches[i]);
    return entries;
}

QString QuickInput::personOf(const QString &entry)
{
    const qsizetype at = entry.lastIndexOf(kSuffix);
    // The suffix counts only when exactly one digit follows it at the very end; any other entry is
    // returned whole, trimmed.
    if (at >= 0 && at + kSuffix.size() + 1 == entry.size() && entry.back().isDigit())
        return entry.left(at).trimmed();
    return entry.trimmed();
}

QuickInput::Enter QuickInput::onEnter(const QString &text, const QStringList &listedEntries, int selected)
{
    // A single shown entry is taken whatever the text or selection.
    if (listedEntries.size() == 1)
        return {EnterKind::EnterPerson, personOf(listedEntries.first())};
    if (listedEntries.size() > 1) {
        if (text.isEmpty())
            return {EnterKind::ClearList, {}};
        if (selected >= 0 && selected < listedEntries.size())
            return {EnterKind::EnterPerson, personOf(listedEntries[selected])};
        return {};
    }
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {EnterKind::SkipLine, {}};
    // Text made only of letters and digits that matched nothing gives Nothing, so it is never
    // written as a new candidate; other text, such as a typed name in characters, is added.
    if (!lettersAndDigitsOnly(typed))
        return {EnterKind::AddTyped, typed};
    return {};
}

} // namespace quorvel
