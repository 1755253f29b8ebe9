#include "xmlitemstream.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace {

bool isNameEnd(char c)
{
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

const char *localName(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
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

bool XmlItemStream::findFirstItem()
{
    // Look for "<name" or "<prefix:name" followed by a delimiter.
    qsizetype from = 0;
    for (;;) {
        const qsizetype lt = m_buffer.indexOf('<', from);
        if (lt < 0) {
            m_buffer.clear();
            return false;
        }
        qsizetype end = lt + 1;
        while (end < m_buffer.size() && !isNameEnd(m_buffer.at(end)) && m_buffer.at(end) != '<')
            ++end;
        if (end >= m_buffer.size()) {
            m_buffer.remove(0, lt); // the tag may continue in the next chunk
            if (m_buffer.size() > maxItemBytes)
                m_tooLarge = true;
            return false;
        }
        const QByteArrayView qualified = QByteArrayView(m_buffer).sliced(lt + 1, end - lt - 1);
        const auto named = [&qualified](const QByteArray &name) {
            return !name.isEmpty()
                   && (qualified == name
                       || (qualified.endsWith(name) && qualified.size() > name.size()
                           && qualified.at(qualified.size() - name.size() - 1) == ':'));
        };
        if (named(m_itemName) || named(m_alternativeName)) {
            if (!named(m_itemName))
                m_itemName = m_alternativeName;
            m_closingTag = "</" + qualified.toByteArray() + '>';
            m_buffer.remove(0, lt);
            m_started = true;
            m_searched = 0;
            return true;
        }
        from = end;
    }
}

bool XmlItemStream::feed(const char *data, qint64 size)
{
    if (m_malformed || m_tooLarge)
        return false;
    m_buffer.append(data, size);
    if (!m_started && !findFirstItem())
        return !m_tooLarge;
    // Only the new bytes (and a tag that straddles the old end) can hold a new closing tag.
    const qsizetype from = std::max<qsizetype>(0, m_searched - m_closingTag.size() + 1);
    const qsizetype found = QByteArrayView(m_buffer).sliced(from).lastIndexOf(m_closingTag);
    if (found < 0) {
        m_searched = m_buffer.size();
        if (m_buffer.size() > maxItemBytes) {
            m_tooLarge = true;
            return false;
        }
        return true;
    }
    return parseRun(from + found + m_closingTag.size());
}

bool XmlItemStream::finish()
{
    if (m_malformed || m_tooLarge)
        return false;
    if (!m_started || m_buffer.isEmpty())
        return true;
    // After the last closing tag only self-closing items can remain before the
    // container's own closing tag.
    const qsizetype containerClose = m_buffer.indexOf("</");
    return parseRun(containerClose < 0 ? m_buffer.size() : containerClose);
}

bool XmlItemStream::parseRun(qsizetype length)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer_inplace(
        m_buffer.data(), static_cast<size_t>(length),
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        m_malformed = true;
        return false;
    }
    for (pugi::xml_node item = document.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element || std::strcmp(localName(item.name()), m_itemName.constData()) != 0)
            continue;
        if (!m_onItem(item)) {
            m_buffer.clear();
            return false;
        }
    }
    m_buffer.remove(0, length);
    m_searched = 0;
    return true;
}
