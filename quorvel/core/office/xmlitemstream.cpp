/*
 * Drives a small state machine over a growing byte buffer. feed appends each chunk, enterContainer
 * skips to just after the container's start tag, and findFirstItem learns the item's qualified
 * name and closing tag. After that, each feed cuts the buffer at the last item closing tag and
 * hands that prefix to parseRun. parseRun parses the prefix as an in-place pugixml fragment, calls
 * onItem for each matching element and drops the parsed bytes, so the buffer holds only an
 * unfinished item plus the newest chunk. m_searched remembers how far the buffer was already
 * scanned, and once the phase is Done later chunks are ignored.
 */
#include "xmlitemstream.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace {

// Bytes that can end a tag name: whitespace, the '>' of a start tag or the '/' of a self-closing
// tag; findTag also stops at '<'.
bool isNameEnd(char c)
{
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// Strips any prefix up to the first colon, so pugixml's "x:row" compares equal to "row"; a name
// without a colon is returned whole.
const char *localName(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// "name" or "prefix:name".
bool hasLocalName(QByteArrayView qualified, const QByteArray &name)
{
    // An empty `name` never matches, which lets findTag pass an empty alternative. Example:
    // "x:row" matches "row" because the byte before the suffix is ':', but "narrow" does not.
    return !name.isEmpty()
           && (qualified == name
               || (qualified.endsWith(name) && qualified.size() > name.size()
                   && qualified.at(qualified.size() - name.size() - 1) == ':'));
}

} // namespace

XmlItemStream::XmlItemStream(const char *itemName, std::function<bool(const pugi::xml_node &)> onItem)
    : m_itemName(itemName)
    , m_onItem(std::move(onItem))
{
}

XmlItemStream::XmlItemStream(const char *itemName, const char *alternativeName,
                             std::function<bool(const pugi::xml_node &)> onItem)
    : m_itemName(itemName)
    , m_alternativeName(alternativeName)
    , m_onItem(std::move(onItem))
{
}

XmlItemStream::Search XmlItemStream::findTag(const QByteArray &name, const QByteArray &alternative, qsizetype limit,
                                             Tag *tag)
{
    // Look for "<name" or "<prefix:name" followed by a delimiter, starting before `limit`.
    qsizetype from = 0;
    for (;;) {
        // Only a '<' before `limit` counts, though the name scan below may run past `limit` up to
        // the buffer's end; once `from` reaches `limit` the search ends.
        const qsizetype lt = from < limit ? QByteArrayView(m_buffer).first(limit).indexOf('<', from) : -1;
        if (lt < 0)
            return Search::NotFound;
        qsizetype end = lt + 1;
        // A '<' also stops the scan, so a stray '<' is never swallowed into a tag name.
        while (end < m_buffer.size() && !isNameEnd(m_buffer.at(end)) && m_buffer.at(end) != '<')
            ++end;
        // The name runs to the buffer's end, so its delimiter may arrive with the next chunk; the
        // caller keeps the bytes from `start` on and searches again.
        if (end >= m_buffer.size()) {
            tag->start = lt; // the tag may continue in the next chunk
            return Search::Incomplete;
        }
        const QByteArrayView qualified = QByteArrayView(m_buffer).sliced(lt + 1, end - lt - 1);
        if (hasLocalName(qualified, name) || hasLocalName(qualified, alternative)) {
            tag->start = lt;
            tag->nameEnd = end;
            tag->qualified = qualified.toByteArray();
            return Search::Found;
        }
        // Not a wanted tag (a closing tag, a comment or another element), so the search resumes
        // after its name.
        from = end;
    }
}

bool XmlItemStream::enterContainer()
{
    Tag tag;
    // NotFound drops the whole buffer because no '<' there can start the container. Incomplete
    // keeps only the partial tag, so the buffer stays small while the part's head is skipped.
    switch (findTag(m_containerName, {}, m_buffer.size(), &tag)) {
    case Search::NotFound:
        m_buffer.clear();
        return false;
    case Search::Incomplete:
        m_buffer.remove(0, tag.start);
        return false;
    case Search::Found:
        break;
    }
    // The end of the start tag; a '>' inside an attribute value does not end it.
    qsizetype close = -1;
    char quote = 0;
    for (qsizetype i = tag.nameEnd; i < m_buffer.size() && close < 0; ++i) {
        const char c = m_buffer.at(i);
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            close = i;
    }
    // The start tag is not complete yet; it is kept from its '<' and scanned again once more bytes
    // arrive.
    if (close < 0) {
        m_buffer.remove(0, tag.start);
        return false;
    }
    if (m_buffer.at(close - 1) == '/') { // an empty container holds no items
        m_phase = Phase::Done;
        m_buffer.clear();
        return false;
    }
    // The closing tag reuses the prefix actually seen, so "<x:sheetData ...>" gives
    // "</x:sheetData>".
    m_containerEnd = "</" + tag.qualified + '>';
    // Bytes up to and including the '>' are dropped, so items are searched only inside the
    // container.
    m_buffer.remove(0, close + 1);
    m_phase = Phase::FirstItem;
    return true;
}

bool XmlItemStream::findFirstItem()
{
    // Without a container m_containerEnd is empty and the item search spans the whole buffer; with
    // one, items after its closing tag are not items.
    const qsizetype containerEnd = m_containerEnd.isEmpty() ? -1 : m_buffer.indexOf(m_containerEnd);
    Tag tag;
    switch (findTag(m_itemName, m_alternativeName, containerEnd < 0 ? m_buffer.size() : containerEnd, &tag)) {
    case Search::NotFound:
        // With the container's end in view and no item before it, the stream is done. Otherwise
        // only the last m_containerEnd.size() - 1 bytes are kept, 11 for "</sheetData>", and
        // without a container nothing is kept.
        if (containerEnd >= 0) {
            m_phase = Phase::Done;
            m_buffer.clear();
        } else {
            // The container's closing tag may have begun at the end of the chunk.
            m_buffer.remove(0, std::max<qsizetype>(0, m_buffer.size() - m_containerEnd.size() + 1));
        }
        return false;
    case Search::Incomplete:
        m_buffer.remove(0, tag.start);
        return false;
    case Search::Found:
        break;
    }
    // When the first item matched only the alternative name, that name becomes the item name used
    // by parseRun's element filter from then on.
    if (!hasLocalName(tag.qualified, m_itemName))
        m_itemName = m_alternativeName;
    // The closing tag carries the prefix actually seen, so "<x:row" gives "</x:row>".
    m_closingTag = "</" + tag.qualified + '>';
    // The buffer now starts at the first item's '<', so every later run begins at an element
    // boundary.
    m_buffer.remove(0, tag.start);
    m_phase = Phase::Items;
    m_searched = 0;
    return true;
}

bool XmlItemStream::keepWithinBound()
{
    // Also applies while still looking for the container or the first item, so an oversized head
    // without the wanted tag is refused too.
    if (m_buffer.size() > maxItemBytes)
        m_tooLarge = true;
    return !m_tooLarge;
}

bool XmlItemStream::feed(const char *data, qint64 size)
{
    // Both failure flags are sticky: after either one is set, every later feed and finish returns
    // false.
    if (m_malformed || m_tooLarge)
        return false;
    if (m_phase == Phase::Done)
        return true; // the rest of the part holds no items
    m_buffer.append(data, size);
    // Each phase step returns false when it needs more data, and then only the size bound decides
    // the result. When a step succeeds, the same chunk falls through to the next phase.
    if (m_phase == Phase::Container && !enterContainer())
        return keepWithinBound();
    if (m_phase == Phase::FirstItem && !findFirstItem())
        return keepWithinBound();
    // Only the new bytes (and a tag that straddles the old end) can hold a new closing tag.
    const qsizetype tail = std::max(m_closingTag.size(), m_containerEnd.size());
    // Example: with m_searched at 1000 and a 6-byte "</row>" as the longer tag, the search
    // restarts at 995, catching a tag split between two chunks.
    const qsizetype from = std::max<qsizetype>(0, m_searched - tail + 1);
    // The container's end takes priority: everything before it is parsed as the last run,
    // including any self-closing items, and all later bytes are ignored.
    if (!m_containerEnd.isEmpty()) {
        const qsizetype end = m_buffer.indexOf(m_containerEnd, from);
        if (end >= 0) {
            const bool parsed = parseRun(end);
            m_phase = Phase::Done;
            m_buffer.clear();
            return parsed;
        }
    }
    // The last closing tag in the unsearched part ends the run, so a chunk holding many rows is
    // parsed as one fragment while the partial row after it stays buffered.
    const qsizetype found = QByteArrayView(m_buffer).sliced(from).lastIndexOf(m_closingTag);
    if (found < 0) {
        // Nothing complete yet: the scanned length is remembered, and the stream is refused only
        // when the unfinished item has grown past maxItemBytes.
        m_searched = m_buffer.size();
        if (m_buffer.size() > maxItemBytes) {
            m_tooLarge = true;
            return false;
        }
        return true;
    }
    // `found` is relative to `from`, so the run ends just past that closing tag in buffer terms.
    return parseRun(from + found + m_closingTag.size());
}

bool XmlItemStream::finish()
{
    if (m_malformed || m_tooLarge)
        return false;
    // Before the first item nothing is parsed, and a part that ended early is not reported as an
    // error here.
    if (m_phase != Phase::Items || m_buffer.isEmpty())
        return true;
    // After the last closing tag only self-closing items can remain before the
    // container's own closing tag.
    const qsizetype containerClose = m_buffer.indexOf("</");
    // Without any "</" the whole remainder is taken as self-closing items.
    return parseRun(containerClose < 0 ? m_buffer.size() : containerClose);
}

bool XmlItemStream::parseRun(qsizetype length)
{
    if (length == 0)
        return true;
    pugi::xml_document document;
    // load_buffer_inplace parses inside m_buffer and may alter those bytes, which is why they are
    // removed afterwards. parse_fragment accepts several top-level items, and
    // parse_ws_pcdata_single keeps whitespace-only text that is an element's only child.
    const pugi::xml_parse_result result = document.load_buffer_inplace(
        m_buffer.data(), static_cast<size_t>(length),
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        m_malformed = true;
        return false;
    }
    for (pugi::xml_node item = document.first_child(); item; item = item.next_sibling()) {
        // Only top-level elements whose local name equals the item name are passed on; other nodes
        // in the run are skipped.
        if (item.type() != pugi::node_element || std::strcmp(localName(item.name()), m_itemName.constData()) != 0)
            continue;
        // A stop from onItem clears the buffer and returns false, so feed reports it like a
        // failure even though neither flag is set.
        if (!m_onItem(item)) {
            m_buffer.clear();
            return false;
        }
    }
    // The handed-over bytes go, and m_searched is reset so the remainder is searched again on the
    // next feed.
    m_buffer.remove(0, length);
    m_searched = 0;
    return true;
}
