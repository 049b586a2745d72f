#include "richcontent/HtmlReader.h"
#include "richcontent/HtmlEntities.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace richcontent {

namespace {

// The anchor name that carries a nested SUP/SUB chain through Qt's importer.
constexpr const char* kScriptMark = "quizloom-scripts:";

// ---------------------------------------------------------------------------------------------
// Names

bool isIn(const QString& name, std::initializer_list<const char*> names)
{
    if (name.isEmpty())
        return false;
    // The first letter rules out most names without measuring them: the reader asks this for
    // every open element at every tag.
    const char16_t first = name.front().unicode();
    for (const char* n : names)
        if (char16_t(uchar(n[0])) == first && name == QLatin1String(n))
            return true;
    return false;
}

bool isVoidElement(const QString& n)
{
    return isIn(n,
        { "area", "base", "basefont", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
            "track", "wbr", "frame", "isindex", "spacer", "keygen", "bgsound", "image" });
}

// Elements whose content is not markup.
bool isRawTextElement(const QString& n)
{
    return isIn(n,
        { "script", "style", "title", "textarea", "xmp", "xml", "noscript", "iframe", "noembed", "noframes",
            "plaintext" });
}

bool isHeadElement(const QString& n)
{
    return isIn(n, { "title", "meta", "link", "style", "base", "script" });
}

bool isHeading(const QString& n)
{
    return n.size() == 2 && n.at(0) == QLatin1Char('h') && n.at(1) >= QLatin1Char('1') && n.at(1) <= QLatin1Char('6');
}

// Tags that end an open paragraph.
bool closesParagraph(const QString& n)
{
    return isHeading(n)
        || isIn(n,
            { "address", "article", "aside", "blockquote", "center", "dir", "div", "dl", "fieldset", "figure", "footer",
                "form", "header", "hr", "menu", "nav", "ol", "p", "pre", "section", "table", "ul", "li", "dd", "dt",
                "listing", "xmp" });
}

// Inline elements Qt's importer understands (after the renames of normaliseElement).
bool isKnownInline(const QString& n)
{
    return isIn(n,
        { "a", "b", "big", "cite", "code", "dfn", "em", "font", "i", "kbd", "q", "s", "samp", "small", "span", "strong",
            "sub", "sup", "tt", "u", "var" });
}

// Block elements kept as such (after the renames).
bool isKnownBlock(const QString& n)
{
    return isHeading(n)
        || isIn(n,
            { "p", "div", "pre", "blockquote", "ul", "ol", "li", "dl", "dt", "dd", "table", "tr", "td", "th", "caption",
                "hr" });
}

// Elements dropped with their content.
bool isDroppedElement(const QString& n)
{
    return isIn(n,
        { "script", "style", "xml", "title", "meta", "link", "base", "head", "noscript", "iframe", "object", "embed",
            "applet", "template", "map", "area", "input", "select", "noembed", "noframes", "frameset", "frame", "col",
            "colgroup", "v:shapetype", "param", "bgsound" });
}

bool isHtmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

bool isBlankText(const QString& s)
{
    return std::all_of(s.begin(), s.end(), isHtmlSpace);
}

// ---------------------------------------------------------------------------------------------
// Entities

QString decodeNamedByQt(const QString& name)
{
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    const QString literal = QLatin1Char('&') + name + QLatin1Char(';');
    QString decoded = QTextDocumentFragment::fromHtml(literal).toRawText();
    if (decoded == literal || decoded.isEmpty())
        decoded.clear();
    cache.insert(name, decoded);
    return decoded;
}

QString windows1252(uint code)
{
    // Character references 128 to 159 name the Windows code page's characters.
    static const ushort map[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
    return QString(QChar(map[code - 128]));
}

// The entities browsers still decode without their semicolon: the Latin-1 set and a few more.
const QHash<QString, QString>& legacyEntities()
{
    static const QHash<QString, QString> names = [] {
        static const char* const latin1[96] = { "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
            "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute",
            "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc",
            "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml",
            "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute",
            "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave",
            "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
            "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml" };
        QHash<QString, QString> h;
        for (int k = 0; k < 96; ++k)
            h.insert(QLatin1String(latin1[k]), QString(QChar(0xA0 + k)));
        for (const char* amp : { "amp", "AMP" })
            h.insert(QLatin1String(amp), QStringLiteral("&"));
        for (const char* lt : { "lt", "LT" })
            h.insert(QLatin1String(lt), QStringLiteral("<"));
        for (const char* gt : { "gt", "GT" })
            h.insert(QLatin1String(gt), QStringLiteral(">"));
        for (const char* quot : { "quot", "QUOT" })
            h.insert(QLatin1String(quot), QStringLiteral("\""));
        h.insert(QStringLiteral("COPY"), QString(QChar(0xA9)));
        h.insert(QStringLiteral("REG"), QString(QChar(0xAE)));
        h.insert(QStringLiteral("apos"), QStringLiteral("'"));
        return h;
    }();
    return names;
}

// Decodes the entity at s[i] == '&'; moves i past what was read.
QString decodeEntity(const QString& s, int& i, bool inAttribute)
{
    const int n = int(s.size());
    int j = i + 1;
    if (j < n && s.at(j) == QLatin1Char('#')) {
        ++j;
        bool hex = false;
        if (j < n && (s.at(j) == QLatin1Char('x') || s.at(j) == QLatin1Char('X'))) {
            hex = true;
            ++j;
        }
        const int start = j;
        while (j < n && (hex ? isxdigit(s.at(j).toLatin1()) : s.at(j).isDigit()) && s.at(j).unicode() < 128)
            ++j;
        if (j == start) {
            ++i;
            return QStringLiteral("&");
        }
        bool ok = false;
        uint code = s.mid(start, j - start).toUInt(&ok, hex ? 16 : 10);
        if (!ok || j - start > 8)
            code = 0xFFFD;
        if (j < n && s.at(j) == QLatin1Char(';'))
            ++j;
        i = j;
        if (code >= 128 && code <= 159)
            return windows1252(code);
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    }
    const int start = j;
    while (j < n && s.at(j).unicode() < 128 && s.at(j).isLetterOrNumber())
        ++j;
    const QString name = s.mid(start, j - start);
    if (name.isEmpty()) {
        ++i;
        return QStringLiteral("&");
    }
    const bool semicolon = j < n && s.at(j) == QLatin1Char(';');
    QString decoded = semicolon ? legacyEntities().value(name) : QString();
    if (decoded.isEmpty() && semicolon)
        decoded = decodeNamedByQt(name);
    if (!decoded.isEmpty()) {
        i = j + 1;
        return decoded;
    }
    // Without its semicolon a browser takes the longest name of the older set that begins the
    // run ("&nbspAnswer" is a space and "Answer"), except inside an attribute where letters, digits
    // or "=" follow (a query string such as "?a=1&copy=2").
    for (qsizetype length = std::min<qsizetype>(name.size(), 6); length >= 2; --length) {
        const auto it = legacyEntities().constFind(name.left(length));
        if (it == legacyEntities().constEnd())
            continue;
        const int after = start + int(length);
        if (inAttribute && after < n
            && ((s.at(after).unicode() < 128 && s.at(after).isLetterOrNumber()) || s.at(after) == QLatin1Char('=')))
            break;
        i = after < n && s.at(after) == QLatin1Char(';') ? after + 1 : after;
        return *it;
    }
    ++i;
    return QStringLiteral("&");
}

QString decodeText(const QString& s, bool inAttribute = false)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString out;
    out.reserve(s.size());
    int i = 0;
    while (i < s.size()) {
        if (s.at(i) == QLatin1Char('&'))
            out += decodeEntity(s, i, inAttribute);
        else
            out += s.at(i++);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The tree

struct Node
{
    bool isText = false;
    QString name; // element name, lower case
    HtmlAttributes attrs;
    QString text; // decoded text; raw content of STYLE and TITLE
    bool acrossTable = false; // a cell made for a table opened between rows: it spans every column
    QStringList columnWidths; // of a table: the width each of its COL tags gives a column ("" for none)
    bool madeForItems = false; // a list made for items that stood in none
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
    int depth = 1; // elements from the root down to this one, while the tree is built

    Node* append(std::unique_ptr<Node> child)
    {
        child->parent = this;
        child->depth = depth + 1;
        children.push_back(std::move(child));
        return children.back().get();
    }
    int indexOf(const Node* child) const
    {
        for (size_t k = 0; k < children.size(); ++k)
            if (children[k].get() == child)
                return int(k);
        return -1;
    }
    std::unique_ptr<Node> take(int index)
    {
        std::unique_ptr<Node> n = std::move(children[size_t(index)]);
        children.erase(children.begin() + index);
        n->parent = nullptr;
        return n;
    }
    void insert(int index, std::unique_ptr<Node> child)
    {
        child->parent = this;
        child->depth = depth + 1;
        children.insert(children.begin() + index, std::move(child));
    }
    QString attr(const char* lname) const
    {
        for (const HtmlAttribute& a : attrs)
            if (a.name.compare(QLatin1String(lname), Qt::CaseInsensitive) == 0)
                return a.value;
        return {};
    }
    bool hasAttr(const char* lname) const
    {
        for (const HtmlAttribute& a : attrs)
            if (a.name.compare(QLatin1String(lname), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    void removeAttr(const char* lname)
    {
        attrs.removeIf(
            [lname](const HtmlAttribute& a) { return a.name.compare(QLatin1String(lname), Qt::CaseInsensitive) == 0; });
    }
};

std::unique_ptr<Node> makeElement(const QString& name, const HtmlAttributes& attrs = {})
{
    auto n = std::make_unique<Node>();
    n->name = name;
    n->attrs = attrs;
    return n;
}

std::unique_ptr<Node> makeText(const QString& text)
{
    auto n = std::make_unique<Node>();
    n->isText = true;
    n->text = text;
    return n;
}

// Stray quotes and the like are no attribute; written back they would break the tag.
bool isAttributeName(const QString& name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_:][-A-Za-z0-9_:.]*$"));
    return valid.match(name).hasMatch();
}

// Attributes that mean nothing in a stored document: the editing component's design-time marks and
// script handlers (nothing in a document may run).
bool isDroppedAttribute(const QString& name)
{
    const QString l = name.toLower();
    return l.startsWith(QLatin1String("designtime")) || (l.size() > 2 && l.startsWith(QLatin1String("on")));
}

// Builds the element tree the way a browser would for the HTML our documents meet: paragraphs,
// list items and table cells closed by what follows them, content after </BODY> kept.
class TreeBuilder
{
public:
    explicit TreeBuilder(const QString& html)
        : m_head(makeElement(QStringLiteral("head")))
        , m_body(makeElement(QStringLiteral("body")))
        , m_cur(m_body.get())
    {
        parse(html);
    }

    std::unique_ptr<Node> m_head;
    std::unique_ptr<Node> m_body;
    QList<HtmlAttributes> m_links;

private:
    // Deeper nesting (thousands of unclosed FONT tags) adds nothing but would exhaust the stack.
    static constexpr int kMaxDepth = 200;
    // Items of the list the reader makes for items that stand in none (see startTag).
    static constexpr size_t kMaxItemsPerMadeList = 64;
    static void appendStyle(Node* n, const QString& declaration)
    {
        for (HtmlAttribute& a : n->attrs)
            if (a.name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0) {
                a.value += QLatin1Char(';') + declaration;
                return;
            }
        n->attrs.append({ QStringLiteral("style"), declaration, true });
    }
    int depth() const { return m_cur->depth; }

    Node* m_cur;
    bool m_inHead = false;
    bool m_bodyStarted = false;

    void parse(const QString& s);
    void startTag(const QString& name, HtmlAttributes attrs, bool selfClosing);
    void rawElement(const QString& name, const HtmlAttributes& attrs, const QString& content);
    void endTag(const QString& name);
    void text(const QString& text);
    void startBody()
    {
        m_inHead = false;
        m_bodyStarted = true;
    }

    // The nearest open element named in `names`, not looking past one named in `stops`.
    Node* findOpen(std::initializer_list<const char*> names, std::initializer_list<const char*> stops) const
    {
        for (Node* n = m_cur; n && n != m_body.get(); n = n->parent) {
            if (isIn(n->name, names))
                return n;
            if (isIn(n->name, stops))
                return nullptr;
        }
        return nullptr;
    }
    Node* findOpenNamed(const QString& name, std::initializer_list<const char*> stops) const
    {
        for (Node* n = m_cur; n && n != m_body.get(); n = n->parent) {
            if (n->name == name)
                return n;
            if (isIn(n->name, stops))
                return nullptr;
        }
        return nullptr;
    }
    Node* nearestTable() const
    {
        for (Node* n = m_cur; n && n != m_body.get(); n = n->parent)
            if (n->name == QLatin1String("table"))
                return n;
        return nullptr;
    }
    bool inTableContext() const { return m_cur->name == QLatin1String("table") || m_cur->name == QLatin1String("tr"); }
    // A table opened between rows stays where it stands, in a cell of its own across the outer table
    // (a page that never closes its heading table shows the heading first).
    Node* cellBetweenRows()
    {
        Node* table = m_cur->name == QLatin1String("table") ? m_cur : m_cur->parent;
        int columns = 1;
        for (const auto& row : table->children) {
            if (row->isText || row->name != QLatin1String("tr"))
                continue;
            int cells = 0;
            for (const auto& c : row->children)
                cells += !c->isText && (c->name == QLatin1String("td") || c->name == QLatin1String("th"));
            columns = std::max(columns, cells);
        }
        Node* row = m_cur->name == QLatin1String("tr") ? m_cur : m_cur->append(makeElement(QStringLiteral("tr")));
        Node* cell = row->append(makeElement(QStringLiteral("td")));
        cell->acrossTable = true;
        if (columns > 1)
            cell->attrs.append({ QStringLiteral("colspan"), QString::number(columns) });
        return cell;
    }
    // Content that may not stand between rows goes before the table, as browsers show it.
    Node* fosterBefore(std::unique_ptr<Node> node)
    {
        Node* table = m_cur->name == QLatin1String("table") ? m_cur : m_cur->parent;
        Node* parent = table->parent;
        const int at = parent->indexOf(table);
        if (node->isText && at > 0 && parent->children[size_t(at - 1)]->isText) {
            parent->children[size_t(at - 1)]->text += node->text;
            return parent->children[size_t(at - 1)].get();
        }
        parent->insert(at, std::move(node));
        return parent->children[size_t(at)].get();
    }
};

void TreeBuilder::parse(const QString& s)
{
    const int n = int(s.size());
    QString pending;
    auto flush = [&]() {
        if (!pending.isEmpty()) {
            text(pending);
            pending.clear();
        }
    };
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('<') && i + 1 < n) {
            const QChar c1 = s.at(i + 1);
            if (c1 == QLatin1Char('!') && s.mid(i, 4) == QLatin1String("<!--")) {
                flush();
                const int j = int(s.indexOf(QLatin1String("-->"), i + 4));
                i = j < 0 ? n : j + 3;
                continue;
            }
            if (c1 == QLatin1Char('!') || c1 == QLatin1Char('?')) {
                flush();
                const int j = int(s.indexOf(QLatin1Char('>'), i));
                i = j < 0 ? n : j + 1;
                continue;
            }
            if (c1 == QLatin1Char('/') && i + 2 < n && s.at(i + 2).isLetter()) {
                flush();
                int j = i + 2;
                while (j < n && !isHtmlSpace(s.at(j)) && s.at(j) != QLatin1Char('>') && s.at(j) != QLatin1Char('/'))
                    ++j;
                const QString name = s.mid(i + 2, j - i - 2).toLower();
                const int close = int(s.indexOf(QLatin1Char('>'), j));
                i = close < 0 ? n : close + 1;
                endTag(name);
                continue;
            }
            if (c1.isLetter()) {
                flush();
                int j = i + 1;
                while (j < n && !isHtmlSpace(s.at(j)) && s.at(j) != QLatin1Char('>') && s.at(j) != QLatin1Char('/'))
                    ++j;
                const QString name = s.mid(i + 1, j - i - 1).toLower();
                HtmlAttributes attrs;
                bool selfClosing = false;
                while (j < n) {
                    while (j < n && (isHtmlSpace(s.at(j)) || s.at(j) == QLatin1Char('/'))) {
                        if (s.at(j) == QLatin1Char('/') && j + 1 < n && s.at(j + 1) == QLatin1Char('>'))
                            selfClosing = true;
                        ++j;
                    }
                    if (j >= n || s.at(j) == QLatin1Char('>'))
                        break;
                    const int ns = j;
                    while (j < n && !isHtmlSpace(s.at(j)) && s.at(j) != QLatin1Char('>') && s.at(j) != QLatin1Char('=')
                        && !(s.at(j) == QLatin1Char('/') && j + 1 < n && s.at(j + 1) == QLatin1Char('>')))
                        ++j;
                    HtmlAttribute a;
                    a.name = s.mid(ns, j - ns);
                    if (a.name.isEmpty()) { // a stray "=" or quote
                        ++j;
                        continue;
                    }
                    int k = j;
                    while (k < n && isHtmlSpace(s.at(k)))
                        ++k;
                    if (k < n && s.at(k) == QLatin1Char('=')) {
                        ++k;
                        while (k < n && isHtmlSpace(s.at(k)))
                            ++k;
                        if (k < n && (s.at(k) == QLatin1Char('"') || s.at(k) == QLatin1Char('\''))) {
                            const QChar q = s.at(k);
                            int e = int(s.indexOf(q, k + 1));
                            if (e < 0)
                                e = n;
                            a.value = decodeText(s.mid(k + 1, e - k - 1), true);
                            j = std::min(n, e + 1);
                        } else {
                            int e = k;
                            while (e < n && !isHtmlSpace(s.at(e)) && s.at(e) != QLatin1Char('>'))
                                ++e;
                            a.value = decodeText(s.mid(k, e - k), true);
                            j = e;
                        }
                    } else {
                        a.hasValue = false;
                    }
                    if (isAttributeName(a.name) && !isDroppedAttribute(a.name))
                        attrs.append(a);
                }
                i = j < n ? j + 1 : n;
                if (isRawTextElement(name) && !selfClosing) {
                    const QString closeTag = QLatin1String("</") + name;
                    int e = int(s.indexOf(closeTag, i, Qt::CaseInsensitive));
                    if (name == QLatin1String("plaintext"))
                        e = -1;
                    const QString content = s.mid(i, (e < 0 ? n : e) - i);
                    if (e < 0) {
                        i = n;
                    } else {
                        const int close = int(s.indexOf(QLatin1Char('>'), e));
                        i = close < 0 ? n : close + 1;
                    }
                    rawElement(name, attrs, content);
                } else {
                    startTag(name, attrs, selfClosing);
                }
                continue;
            }
        }
        if (c == QLatin1Char('&')) {
            pending += decodeEntity(s, i, false);
            continue;
        }
        pending += c;
        ++i;
    }
    flush();
}

void TreeBuilder::rawElement(const QString& name, const HtmlAttributes& attrs, const QString& content)
{
    if (!m_bodyStarted && (name == QLatin1String("style") || name == QLatin1String("title"))) {
        auto el = makeElement(name, attrs);
        el->text = content;
        m_head->append(std::move(el));
        return;
    }
    if (name == QLatin1String("textarea")) {
        text(decodeText(content));
    } else if (name == QLatin1String("xmp") || name == QLatin1String("plaintext")) {
        startTag(QStringLiteral("pre"), {}, false);
        text(content);
        endTag(QStringLiteral("pre"));
    }
    // Scripts, styles and data islands hold nothing to show.
}

void TreeBuilder::startTag(const QString& name, HtmlAttributes attrs, bool selfClosing)
{
    if (name == QLatin1String("html"))
        return;
    if (name == QLatin1String("head")) {
        if (!m_bodyStarted)
            m_inHead = true;
        return;
    }
    if (name == QLatin1String("body")) {
        startBody();
        return;
    }
    if (isHeadElement(name)) {
        if (!m_bodyStarted) {
            m_head->append(makeElement(name, attrs));
        } else if (name == QLatin1String("link")) {
            m_links.append(attrs);
        }
        return;
    }
    startBody();

    if (isIn(name, { "tbody", "thead", "tfoot" })) {
        if (Node* t = nearestTable())
            m_cur = t;
        return;
    }
    if (isIn(name, { "col", "colgroup" })) {
        // A COL before the table's first row gives its columns their widths: kept for whoever lays
        // the table out again (Qt has no use for them).
        const auto isRow = [](const std::unique_ptr<Node>& n) { return n->name == QLatin1String("tr"); };
        if (name == QLatin1String("col") && m_cur->name == QLatin1String("table")
            && std::none_of(m_cur->children.cbegin(), m_cur->children.cend(), isRow)) {
            QString width;
            int span = 1;
            for (const HtmlAttribute& a : attrs) {
                if (a.name.compare(QLatin1String("width"), Qt::CaseInsensitive) == 0)
                    width = a.value.trimmed();
                else if (a.name.compare(QLatin1String("span"), Qt::CaseInsensitive) == 0)
                    span = std::clamp(a.value.trimmed().toInt(), 1, 1000);
            }
            for (int k = 0; k < span && m_cur->columnWidths.size() < 1000; ++k)
                m_cur->columnWidths << width;
        }
        return;
    }
    if (name == QLatin1String("tr")) {
        Node* table = nullptr;
        for (Node* n = m_cur; n && n != m_body.get(); n = n->parent) {
            if (n->name == QLatin1String("tr")) {
                table = n->parent;
                break;
            }
            if (n->name == QLatin1String("table")) {
                table = n;
                break;
            }
        }
        if (!table)
            return; // no table open: the row tag means nothing
        m_cur = table->append(makeElement(name, attrs));
        return;
    }
    if (name == QLatin1String("td") || name == QLatin1String("th")) {
        Node* row = nullptr;
        for (Node* n = m_cur; n && n != m_body.get(); n = n->parent) {
            if (n->name == QLatin1String("td") || n->name == QLatin1String("th")) {
                row = n->parent;
                break;
            }
            if (n->name == QLatin1String("tr")) {
                row = n;
                break;
            }
            if (n->name == QLatin1String("table")) {
                row = n->append(makeElement(QStringLiteral("tr")));
                break;
            }
        }
        if (!row)
            return;
        m_cur = row->append(makeElement(name, attrs));
        return;
    }
    if (name == QLatin1String("caption")) {
        if (Node* t = nearestTable())
            m_cur = t->append(makeElement(name, attrs));
        return;
    }

    if (inTableContext()) {
        // Between rows only pictures and breaks are worth keeping; formatting there reached no cell.
        if (name == QLatin1String("img") || name == QLatin1String("br"))
            fosterBefore(makeElement(name, attrs));
        else if (name == QLatin1String("table") && depth() < kMaxDepth)
            m_cur = cellBetweenRows()->append(makeElement(name, attrs));
        return;
    }

    if (closesParagraph(name)) {
        if (Node* p = findOpen({ "p" }, { "td", "th", "table", "caption" }))
            m_cur = p->parent;
        if (isHeading(name) && isHeading(m_cur->name))
            m_cur = m_cur->parent;
    }
    if (name == QLatin1String("li")) {
        if (Node* li = findOpen({ "li" }, { "ul", "ol", "td", "th", "table", "caption" }))
            m_cur = li->parent;
        if (!findOpen({ "ul", "ol" }, { "td", "th", "table", "caption" })) {
            m_cur = m_cur->append(makeElement(QStringLiteral("ul")));
            m_cur->madeForItems = true;
        } else if (m_cur->madeForItems && m_cur->children.size() >= kMaxItemsPerMadeList) {
            // Qt's lists take time by the square of their length: items that came without a list
            // go into lists of bounded length, laid out as one.
            appendStyle(m_cur, QStringLiteral("margin-bottom:0px"));
            m_cur = m_cur->parent->append(makeElement(QStringLiteral("ul")));
            m_cur->madeForItems = true;
            appendStyle(m_cur, QStringLiteral("margin-top:0px"));
        }
    }
    if (name == QLatin1String("dt") || name == QLatin1String("dd")) {
        if (Node* d = findOpen({ "dt", "dd" }, { "dl", "td", "th", "table", "caption" }))
            m_cur = d->parent;
    }
    Node* el = m_cur->append(makeElement(name, attrs));
    if (!isVoidElement(name) && !selfClosing && depth() < kMaxDepth)
        m_cur = el;
}

void TreeBuilder::endTag(const QString& name)
{
    if (name == QLatin1String("head")) {
        m_inHead = false;
        return;
    }
    if (isIn(name, { "html", "body", "br", "col", "colgroup" }) || isVoidElement(name))
        return;
    if (isIn(name, { "tbody", "thead", "tfoot" })) {
        if (Node* t = nearestTable())
            m_cur = t;
        return;
    }
    Node* found = nullptr;
    if (name == QLatin1String("table"))
        found = findOpen({ "table" }, {});
    else if (isIn(name, { "tr", "td", "th", "caption" }))
        found = findOpenNamed(name, { "table" });
    else if (name == QLatin1String("li"))
        found = findOpen({ "li" }, { "ul", "ol", "td", "th", "table", "caption" });
    else {
        for (Node* n = m_cur; n && n != m_body.get(); n = n->parent) {
            if (n->name == name) {
                found = n;
                break;
            }
            if (isIn(n->name, { "td", "th", "table", "caption" }))
                break;
        }
    }
    if (found)
        m_cur = found->parent;
}

void TreeBuilder::text(const QString& t)
{
    if (!m_bodyStarted && isBlankText(t))
        return;
    startBody();
    if (inTableContext()) {
        if (!isBlankText(t))
            fosterBefore(makeText(t));
        return;
    }
    if (!m_cur->children.empty() && m_cur->children.back()->isText)
        m_cur->children.back()->text += t;
    else
        m_cur->append(makeText(t));
}

// ---------------------------------------------------------------------------------------------
// Tidying the tree into the subset that Qt loads and our writer writes

// Renames synonyms, and replaces unknown elements by their content.
void tidyElement(std::unique_ptr<Node> child, std::vector<std::unique_ptr<Node>>& kept);

// The children rebuilt in one pass, so that an element of many children costs no more than their
// number whatever is dropped or unwrapped among them.
void tidyElements(Node* node)
{
    std::vector<std::unique_ptr<Node>> kept;
    kept.reserve(node->children.size());
    for (auto& child : node->children)
        tidyElement(std::move(child), kept);
    node->children = std::move(kept);
    for (auto& c : node->children)
        c->parent = node;
}

void tidyElement(std::unique_ptr<Node> child, std::vector<std::unique_ptr<Node>>& kept)
{
    Node* c = child.get();
    if (c->isText) {
        // Text split by removed elements joins again.
        if (!kept.empty() && kept.back()->isText)
            kept.back()->text += c->text;
        else
            kept.push_back(std::move(child));
        return;
    }
    QString& n = c->name;
    if (n == QLatin1String("strike") || n == QLatin1String("del"))
        n = QStringLiteral("s");
    else if (n == QLatin1String("ins"))
        n = QStringLiteral("u");
    else if (n == QLatin1String("center")) {
        n = QStringLiteral("div");
        if (!c->hasAttr("align"))
            c->attrs.append({ QStringLiteral("align"), QStringLiteral("center"), true });
    } else if (n == QLatin1String("address"))
        n = QStringLiteral("p");
    else if (n == QLatin1String("dir") || n == QLatin1String("menu"))
        n = QStringLiteral("ul");
    else if (n == QLatin1String("listing"))
        n = QStringLiteral("pre");
    else if (n == QLatin1String("image"))
        n = QStringLiteral("img");

    if (isDroppedElement(n))
        return;
    if (n == QLatin1String("img") && c->attr("src").trimmed().isEmpty())
        return;
    if (!isKnownInline(n) && !isKnownBlock(n) && n != QLatin1String("br") && n != QLatin1String("img")) {
        // Unknown (o:p, v:shape, form, nobr...): its content takes its place.
        for (auto& grandchild : c->children)
            tidyElement(std::move(grandchild), kept);
        return;
    }
    tidyElements(c);
    kept.push_back(std::move(child));
}

bool hasContent(const Node* n)
{
    if (n->isText)
        return !isBlankText(n->text);
    if (n->name == QLatin1String("br") || n->name == QLatin1String("img") || n->name == QLatin1String("hr")
        || n->name == QLatin1String("table"))
        return true;
    return std::any_of(n->children.begin(), n->children.end(), [](const auto& c) { return hasContent(c.get()); });
}

// Rows hold cells only, tables rows only (caption apart); what stood elsewhere goes before the table.
void tidyTables(Node* node)
{
    for (size_t k = 0; k < node->children.size(); ++k) {
        Node* c = node->children[k].get();
        if (c->isText)
            continue;
        if (c->name == QLatin1String("table")) {
            std::vector<std::unique_ptr<Node>> before;
            for (size_t r = 0; r < c->children.size();) {
                Node* row = c->children[r].get();
                if (!row->isText && (row->name == QLatin1String("tr") || row->name == QLatin1String("caption"))) {
                    if (row->name == QLatin1String("tr")) {
                        for (size_t d = 0; d < row->children.size();) {
                            Node* cell = row->children[d].get();
                            if (!cell->isText
                                && (cell->name == QLatin1String("td") || cell->name == QLatin1String("th"))) {
                                ++d;
                                continue;
                            }
                            std::unique_ptr<Node> stray = row->take(int(d));
                            if (hasContent(stray.get()))
                                before.push_back(std::move(stray));
                        }
                    }
                    ++r;
                    continue;
                }
                std::unique_ptr<Node> stray = c->take(int(r));
                if (hasContent(stray.get()))
                    before.push_back(std::move(stray));
            }
            // A row without cells stays (a span from above may cover it); a table without cells goes.
            const bool hasRows = std::any_of(c->children.begin(), c->children.end(),
                [](const auto& r) { return r->name == QLatin1String("tr") && !r->children.empty(); });
            const size_t first = k;
            for (auto& b : before)
                node->insert(int(k++), std::move(b));
            if (!hasRows)
                node->take(int(k));
            if (!before.empty() || !hasRows) {
                k = first - 1; // what now stands here is tidied in turn (unsigned: wraps to the start)
                continue;
            }
        }
        tidyTables(c);
    }
}

bool isList(const Node* n)
{
    return !n->isText && (n->name == QLatin1String("ul") || n->name == QLatin1String("ol"));
}

// Lists hold items only: what stands between the items becomes an item of its own. One pass over
// the children, so that a list of many items costs no more than its length.
void tidyLists(Node* node)
{
    for (auto& child : node->children) {
        Node* c = child.get();
        if (c->isText)
            continue;
        if (isList(c)) {
            std::vector<std::unique_ptr<Node>> items;
            items.reserve(c->children.size());
            std::unique_ptr<Node> loose; // the item that gathers what stands between items
            for (auto& item : c->children) {
                if (!item->isText && (item->name == QLatin1String("li") || isList(item.get()))) {
                    if (loose)
                        items.push_back(std::move(loose));
                    items.push_back(std::move(item));
                    continue;
                }
                if (!loose && !hasContent(item.get()))
                    continue;
                if (!loose) {
                    loose = makeElement(QStringLiteral("li"));
                    loose->parent = c;
                }
                loose->append(std::move(item));
            }
            if (loose)
                items.push_back(std::move(loose));
            c->children = std::move(items);
        }
        tidyLists(c);
    }
}

// Lists nested deeper than this are no lists: their items join the item around them, each after a
// line break, as a table cell that finds no column left joins the cell before it. Qt's importer
// takes time by the square of the nesting, and deeper levels could not be shown anyway.
constexpr int kMaxListNesting = 16;

void flattenList(std::unique_ptr<Node> list, std::vector<std::unique_ptr<Node>>& out);

// Moves the content of an item or of a list's further level to `out`, lists in it flattened too.
void flattenInto(Node* from, std::vector<std::unique_ptr<Node>>& out)
{
    for (auto& child : from->children) {
        if (isList(child.get())) {
            flattenList(std::move(child), out);
            continue;
        }
        if (!child->isText) {
            // A list deeper inside (in a paragraph of the item) is as deep.
            std::vector<std::unique_ptr<Node>> inner;
            flattenInto(child.get(), inner);
            child->children = std::move(inner);
            for (auto& c : child->children)
                c->parent = child.get();
        }
        out.push_back(std::move(child));
    }
}

void flattenList(std::unique_ptr<Node> list, std::vector<std::unique_ptr<Node>>& out)
{
    for (auto& item : list->children) {
        if (isList(item.get())) {
            flattenList(std::move(item), out);
            continue;
        }
        // An empty item makes no line (past the depth the tree keeps, items come as empty ones with
        // their text beside them).
        if (!hasContent(item.get()))
            continue;
        if (!out.empty())
            out.push_back(makeElement(QStringLiteral("br")));
        flattenInto(item.get(), out);
    }
}

void capListNesting(Node* node, int lists = 0)
{
    bool flattened = false;
    for (const auto& child : node->children)
        flattened = flattened || (lists >= kMaxListNesting && isList(child.get()));
    if (flattened) {
        std::vector<std::unique_ptr<Node>> kept;
        kept.reserve(node->children.size());
        for (auto& child : node->children) {
            if (!isList(child.get())) {
                kept.push_back(std::move(child));
            } else if (!isList(node)) {
                flattenList(std::move(child), kept);
            } else {
                // A list right inside a list: its items join the item before it.
                std::vector<std::unique_ptr<Node>> lines;
                flattenList(std::move(child), lines);
                if (lines.empty())
                    continue;
                if (kept.empty() || kept.back()->isText || kept.back()->name != QLatin1String("li"))
                    kept.push_back(makeElement(QStringLiteral("li")));
                Node* item = kept.back().get();
                if (!item->children.empty())
                    item->append(makeElement(QStringLiteral("br")));
                for (auto& line : lines)
                    item->append(std::move(line));
            }
        }
        node->children = std::move(kept);
        for (auto& c : node->children)
            c->parent = node;
    }
    for (const auto& child : node->children)
        if (!child->isText)
            capListNesting(child.get(), lists + (isList(child.get()) ? 1 : 0));
}

// Spaces at either end of a line mean nothing in HTML, but Qt keeps those at the end: drop them.
void trimLine(std::vector<Node*>& leaves)
{
    for (Node* leaf : leaves) {
        if (!leaf->isText)
            break;
        int k = 0;
        while (k < leaf->text.size() && isHtmlSpace(leaf->text.at(k)))
            ++k;
        leaf->text.remove(0, k);
        if (!leaf->text.isEmpty())
            break;
    }
    for (auto it = leaves.rbegin(); it != leaves.rend(); ++it) {
        Node* leaf = *it;
        if (!leaf->isText)
            break;
        int k = int(leaf->text.size());
        while (k > 0 && isHtmlSpace(leaf->text.at(k - 1)))
            --k;
        leaf->text.truncate(k);
        if (!leaf->text.isEmpty())
            break;
    }
}

bool isBlockishNode(const Node* n)
{
    if (n->isText)
        return false;
    if (isKnownBlock(n->name))
        return true;
    return std::any_of(n->children.begin(), n->children.end(), [](const auto& c) { return isBlockishNode(c.get()); });
}

void collectLeaves(Node* n, std::vector<std::vector<Node*>>& lines)
{
    if (n->isText || n->name == QLatin1String("img")) {
        lines.back().push_back(n);
    } else if (n->name == QLatin1String("br")) {
        lines.emplace_back();
    } else {
        for (const auto& c : n->children)
            collectLeaves(c.get(), lines);
    }
}

void tidyWhitespace(Node* node)
{
    if (node->isText || node->name == QLatin1String("pre"))
        return;
    std::vector<std::vector<Node*>> lines(1);
    auto flush = [&]() {
        for (auto& line : lines)
            trimLine(line);
        lines.assign(1, {});
    };
    for (const auto& child : node->children) {
        if (isBlockishNode(child.get())) {
            flush();
            tidyWhitespace(child.get());
        } else {
            collectLeaves(child.get(), lines);
        }
    }
    flush();
}

// ---------------------------------------------------------------------------------------------
// Written forms (side data)

QString escapeText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (c.unicode() == 0xA0)
            out += QLatin1String("&nbsp;");
        else
            out += c;
    }
    return out;
}

QString writtenForm(const Node* n)
{
    if (n->isText)
        return escapeText(n->text);
    const QString tag = n->name.toUpper();
    QString out = QLatin1Char('<') + tag + writeAttributes(n->attrs) + QLatin1Char('>');
    if (isVoidElement(n->name))
        return out;
    if (n->name == QLatin1String("style") || n->name == QLatin1String("title"))
        out += n->text;
    for (const auto& c : n->children)
        out += writtenForm(c.get());
    return out + QLatin1String("</") + tag + QLatin1Char('>');
}

QString cleanStyle(const QString& style)
{
    // Our own Qt-only declarations would otherwise steer the importer.
    QStringList kept;
    for (const QString& decl : style.split(QLatin1Char(';'))) {
        const QString d = decl.trimmed();
        if (!d.isEmpty() && !d.startsWith(QLatin1String("-qt-"), Qt::CaseInsensitive))
            kept << d;
    }
    return kept.join(QLatin1String("; "));
}

QString cleanFace(const QString& face)
{
    QStringList names;
    for (QString name : face.split(QLatin1Char(','))) {
        name = name.trimmed();
        if (name.size() >= 2 && (name.startsWith(QLatin1Char('\'')) || name.startsWith(QLatin1Char('"'))))
            name = name.mid(1, name.size() - 2).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names.join(QLatin1String(", "));
}

// ---------------------------------------------------------------------------------------------
// The HTML handed to Qt

// Spaces HTML does not fold (the ideographic space, en and em spaces...) that Qt's importer would
// turn into plain ones; Qt keeps them inside pre-wrap.
bool isWideSpace(QChar c)
{
    return c.unicode() > 127 && c.isSpace() && c != QChar::Nbsp && c != QChar::LineSeparator
        && c != QChar::ParagraphSeparator;
}

QString keepWideSpaces(const QString& html)
{
    if (std::none_of(html.begin(), html.end(), isWideSpace))
        return html;
    QString out;
    for (qsizetype k = 0; k < html.size();) {
        if (!isWideSpace(html.at(k))) {
            out += html.at(k++);
            continue;
        }
        out += QLatin1String("<span style=\"white-space:pre-wrap\">");
        while (k < html.size() && isWideSpace(html.at(k)))
            out += html.at(k++);
        out += QLatin1String("</span>");
    }
    return out;
}

class Emitter
{
public:
    // Cells of one table's grid (rows x columns, spans and padding included).
    static constexpr int kMaxTableCells = 20000;

    Emitter(HtmlReader::Normalised& out, const QString& imagesFolder)
        : m_out(out)
        , m_imagesFolder(imagesFolder)
    {
    }

    void body(Node* body)
    {
        // No <html> around it: Qt would mark every block left-to-right.
        container(body);
        m_out.html = m_html;
    }

private:
    HtmlReader::Normalised& m_out;
    QString m_imagesFolder;
    QString m_html;
    bool m_inPre = false;
    bool m_continuation = false; // blocks made now belong to the list item before them
    int m_pendingItemValue = 0; // the value attribute of the item whose block comes next
    int m_pendingListStart = 0; // the start attribute of the list whose first block comes next
    QStringList m_scripts; // the SUP and SUB elements open around the content now written

    static bool isBlockish(const Node* n)
    {
        if (n->isText)
            return false;
        if (isKnownBlock(n->name))
            return true;
        return std::any_of(n->children.begin(), n->children.end(), [](const auto& c) { return isBlockish(c.get()); });
    }
    static bool hasBlockChild(const Node* n)
    {
        return std::any_of(n->children.begin(), n->children.end(), [](const auto& c) { return isBlockish(c.get()); });
    }

    // Qt runs loose text after a block into that block: each run of loose content gets a block
    // of its own, marked as loose text.
    void container(Node* c)
    {
        if (!hasBlockChild(c)) {
            for (const auto& child : c->children)
                inlineNode(child.get());
            return;
        }
        std::vector<Node*> run;
        auto flush = [&]() {
            const bool significant = std::any_of(run.begin(), run.end(), [](Node* n) { return hasContent(n); });
            if (significant) {
                m_html += QLatin1String("<div style=\"-qt-user-state:") + QString::number(newBlock({}, alignedBy(c)))
                    + QLatin1String("\">");
                for (Node* n : run)
                    inlineNode(n);
                m_html += QLatin1String("</div>");
            }
            run.clear();
        };
        for (const auto& child : c->children) {
            if (isBlockish(child.get())) {
                flush();
                block(child.get());
            } else {
                run.push_back(child.get());
            }
        }
        flush();
    }

    int newBlock(const QString& kind, bool ownAlign)
    {
        HtmlReader::BlockData data { kind, ownAlign };
        data.continuation = m_continuation;
        data.itemValue = std::exchange(m_pendingItemValue, 0);
        data.listStart = std::exchange(m_pendingListStart, 0);
        m_out.blocks.append(data);
        return int(m_out.blocks.size());
    }

    static bool hasOwnAlign(const Node* n)
    {
        return n->hasAttr("align") || n->attr("style").contains(QLatin1String("text-align"), Qt::CaseInsensitive);
    }

    // The alignment a container gives the blocks in it. A cell's or row's is written back with the
    // cell; a DIV's, a CENTER's or a list's is not, so its blocks must carry it themselves.
    static bool alignedBy(const Node* container)
    {
        for (const Node* p = container; p; p = p->parent) {
            if (isIn(p->name, { "td", "th", "tr", "table", "caption", "body" }))
                return false;
            if (hasOwnAlign(p))
                return true;
        }
        return false;
    }
    static QString alignValue(const Node* n)
    {
        if (n->hasAttr("align"))
            return n->attr("align").trimmed().toLower();
        static const QRegularExpression textAlign(
            QStringLiteral("text-align\\s*:\\s*([a-z]+)"), QRegularExpression::CaseInsensitiveOption);
        return textAlign.match(n->attr("style")).captured(1).toLower();
    }
    static QString containerAlign(const Node* n)
    {
        for (const Node* p = n->parent; p; p = p->parent) {
            if (isIn(p->name, { "td", "th", "tr", "table", "caption", "body" }))
                return {};
            if (hasOwnAlign(p))
                return alignValue(p);
        }
        return {};
    }
    static int positiveNumber(const QString& text)
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok && value > 0 ? value : 0;
    }

    void openTag(const Node* n, const QString& name, int state = 0)
    {
        m_html += QLatin1Char('<') + name;
        QString style;
        for (const HtmlAttribute& a : n->attrs) {
            const QString l = a.name.toLower();
            if (l == QLatin1String("style")) {
                style = cleanStyle(a.value);
                continue;
            }
            QString value = a.value;
            if (n->name == QLatin1String("font") && l == QLatin1String("face"))
                value = cleanFace(value);
            m_html += writeAttribute(l, value, true);
        }
        if (state > 0)
            style += (style.isEmpty() ? QString() : QStringLiteral("; ")) + QLatin1String("-qt-user-state:")
                + QString::number(state);
        if (!style.isEmpty())
            m_html += writeAttribute(QStringLiteral("style"), style, true);
        m_html += QLatin1Char('>');
    }

    void block(Node* n)
    {
        const QString& name = n->name;
        if (name == QLatin1String("table")) {
            table(n);
            return;
        }
        if (name == QLatin1String("hr")) {
            m_html += QLatin1String("<hr>");
            return;
        }
        if (name == QLatin1String("li")) {
            const bool leaf = !hasBlockChild(n);
            const bool empty = leaf && !hasContent(n);
            m_pendingItemValue = positiveNumber(n->attr("value"));
            // The item's own text makes its block; otherwise its first paragraph does, and the
            // paragraphs after that belong to the item without being items of their own.
            // Blanks before the first block make no text of their own.
            const Node* first = nullptr;
            for (const auto& child : n->children) {
                if (!child->isText || !isBlankText(child->text)) {
                    first = child.get();
                    break;
                }
            }
            const bool textFirst = first && !isBlockish(first);
            // An item that opens with a nested list has no block of its own in Qt, which would lift
            // the nested list to this item's level: give it an empty one.
            const bool listFirst = first && !first->isText && isIn(first->name, { "ul", "ol" });
            int state = 0;
            if (leaf || textFirst || listFirst) {
                state = newBlock({}, hasOwnAlign(n) || alignedBy(n->parent));
                m_out.blocks.last().emptyItem = empty || listFirst;
            }
            openTag(n, name, state);
            // Qt leaves an empty item out: it gets a space, taken away again once loaded.
            if (empty || listFirst)
                m_html += QLatin1String("&nbsp;");
            bool itemMade = state > 0;
            const bool outerContinuation = m_continuation;
            for (const auto& child : n->children) {
                if (!isBlockish(child.get())) {
                    inlineNode(child.get());
                    continue;
                }
                const bool list = isIn(child->name, { "ul", "ol", "table" });
                m_continuation = !list && itemMade;
                block(child.get());
                m_continuation = outerContinuation;
                if (!list)
                    itemMade = true;
            }
            m_pendingItemValue = 0;
            m_html += QLatin1String("</li>");
            return;
        }
        if (name == QLatin1String("ul") || name == QLatin1String("ol")) {
            const bool outerContinuation = std::exchange(m_continuation, false);
            if (name == QLatin1String("ol"))
                m_pendingListStart = positiveNumber(n->attr("start"));
            openTag(n, name);
            container(n);
            m_html += QLatin1String("</") + name + QLatin1Char('>');
            m_pendingListStart = 0;
            m_continuation = outerContinuation;
            return;
        }
        if (isKnownInline(name)) {
            // A formatting element around paragraphs: Qt passes its format on to them.
            openTag(n, name);
            container(n);
            m_html += QLatin1String("</") + name + QLatin1Char('>');
            return;
        }
        int state = 0;
        if (!hasBlockChild(n)) {
            QString kind;
            if (name == QLatin1String("p") || name == QLatin1String("dt") || name == QLatin1String("dd"))
                kind = QStringLiteral("P");
            else if (name == QLatin1String("div") || name == QLatin1String("blockquote"))
                kind = QStringLiteral("DIV");
            state = newBlock(kind, hasOwnAlign(n) || alignedBy(n->parent));
        }
        openTag(n, name, state);
        if (name == QLatin1String("pre")) {
            const bool outer = std::exchange(m_inPre, true);
            for (const auto& child : n->children)
                inlineNode(child.get());
            m_inPre = outer;
        } else {
            container(n);
        }
        m_html += QLatin1String("</") + name + QLatin1Char('>');
    }

    void table(Node* t)
    {
        // A table centred by the DIV around it (as word processors write it) keeps that on itself.
        if (!t->hasAttr("align")) {
            const QString align = containerAlign(t);
            if (isIn(align, { "left", "center", "right" }))
                t->attrs.append({ QStringLiteral("align"), align, true });
        }
        HtmlReader::TableData data;
        data.attributes = writeAttributes(t->attrs);
        data.columnWidths = t->columnWidths;
        std::vector<Node*> rows;
        for (const auto& child : t->children) {
            if (child->name == QLatin1String("caption")) {
                if (!data.hasCaption) {
                    data.hasCaption = true;
                    for (const auto& c : child->children)
                        data.caption += writtenForm(c.get());
                }
            } else if (child->name == QLatin1String("tr")) {
                rows.push_back(child.get());
            }
        }
        // A cell made for a table between rows spans the rows that came after it too, so a table
        // opened before the first row is not squeezed into the first column.
        int widest = 1;
        for (const Node* row : rows) {
            int columns = 0;
            for (const auto& cell : row->children) {
                bool ok = false;
                const int span = cell->attr("colspan").trimmed().toInt(&ok);
                columns += cell->acrossTable ? 1 : (ok ? std::clamp(span, 1, kMaxTableCells) : 1);
            }
            widest = std::max(widest, std::min(columns, kMaxTableCells));
        }
        for (Node* row : rows) {
            Node* cell = row->children.size() == 1 ? row->children.front().get() : nullptr;
            if (cell && cell->acrossTable && widest > 1) {
                cell->removeAttr("colspan");
                cell->attrs.append({ QStringLiteral("colspan"), QString::number(widest) });
            }
        }
        // The grid places each cell as Qt's importer does: after the columns that row spans from
        // above already hold. Qt builds every cell of the rows x columns grid, so the grid's size is
        // capped: a row gets no more columns than its share of the cap, and a cell that finds no
        // column left joins the cell before it. Each row costs at most its share: loading stays
        // linear in the text.
        const int rowCount = int(rows.size());
        const int maxColumns = std::max(1, kMaxTableCells / std::max(1, rowCount));
        std::vector<int> busyUntil; // by column: the last row a span from above covers
        std::vector<std::vector<Node*>> placed(rows.size());
        Node* lastPlaced = nullptr;
        for (int r = 0; r < rowCount; ++r) {
            data.rowAttributes << writeAttributes(rows[size_t(r)]->attrs);
            int col = 0;
            for (const auto& cellNode : rows[size_t(r)]->children) {
                Node* cell = cellNode.get();
                while (col < maxColumns && col < int(busyUntil.size()) && busyUntil[size_t(col)] >= r)
                    ++col;
                if (col >= maxColumns && lastPlaced) {
                    lastPlaced->append(makeElement(QStringLiteral("br")));
                    while (!cell->children.empty())
                        lastPlaced->append(cell->take(0));
                    continue;
                }
                bool ok = false;
                int rowSpan = cell->attr("rowspan").trimmed().toInt(&ok);
                rowSpan = ok ? std::clamp(rowSpan, 1, rowCount - r) : 1;
                int colSpan = cell->attr("colspan").trimmed().toInt(&ok);
                colSpan = ok ? std::clamp(colSpan, 1, std::max(1, maxColumns - col)) : 1;
                // A lone cell of a row spans the columns the other rows bring, as browsers give it
                // the table's width: held to the first column, its width ("100%") would starve the
                // others, and their text would wrap letter by letter.
                const int lone = loneCellSpan(rows[size_t(r)], cell, col, r, std::min(widest, maxColumns), busyUntil);
                if (lone > 1)
                    colSpan = lone;
                cell->removeAttr("rowspan");
                cell->removeAttr("colspan");
                HtmlReader::CellData cd;
                cd.row = r;
                cd.column = col;
                cd.attributes = writeAttributes(cell->attrs);
                cd.header = cell->name == QLatin1String("th");
                cd.readSpan = lone > 1 ? lone : 0;
                data.cells.append(cd);
                if (rowSpan > 1)
                    cell->attrs.append({ QStringLiteral("rowspan"), QString::number(rowSpan), true });
                if (colSpan > 1)
                    cell->attrs.append({ QStringLiteral("colspan"), QString::number(colSpan), true });
                if (int(busyUntil.size()) < col + colSpan)
                    busyUntil.resize(size_t(col + colSpan), -1);
                for (int dc = 0; dc < colSpan; ++dc)
                    busyUntil[size_t(col + dc)] = std::max(busyUntil[size_t(col + dc)], r + rowSpan - 1);
                placed[size_t(r)].push_back(cell);
                lastPlaced = cell;
                col += colSpan;
            }
        }
        m_out.tables.append(data);

        openTag(t, QStringLiteral("table"));
        for (int r = 0; r < rowCount; ++r) {
            openTag(rows[size_t(r)], QStringLiteral("tr"));
            for (Node* cell : placed[size_t(r)]) {
                openTag(cell, cell->name);
                container(cell);
                m_html += QLatin1String("</") + cell->name + QLatin1Char('>');
            }
            m_html += QLatin1String("</tr>");
        }
        m_html += QLatin1String("</table>");
    }

    // The span a row's only cell takes (0: none of its own): every column, where the text gave it no
    // span and no cell from the rows above reaches into the row.
    static int loneCellSpan(
        const Node* row, const Node* cell, int col, int r, int columns, const std::vector<int>& busyUntil)
    {
        if (row->children.size() != 1 || cell->acrossTable || cell->hasAttr("colspan") || col != 0 || columns < 2)
            return 0;
        for (int c = 0; c < columns && c < int(busyUntil.size()); ++c)
            if (busyUntil[size_t(c)] >= r)
                return 0;
        return columns;
    }

    void inlineNode(Node* n)
    {
        if (n->isText) {
            QString text = n->text;
            if (m_inPre) {
                // Line ends as a browser reads them, so that Qt drops the same break after <PRE>.
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            }
            if (m_scripts.size() > 1) {
                // Qt keeps one level of SUP and SUB: text in a deeper one is marked, and the mark taken
                // off again once loaded. Qt gives a named anchor to the one character after it only, so
                // every character carries its own.
                const QString mark = QLatin1String("<a name=\"") + QLatin1String(kScriptMark)
                    + m_scripts.join(QLatin1Char(',')) + QLatin1String("\">");
                for (qsizetype k = 0; k < text.size();) {
                    const qsizetype length
                        = text.at(k).isHighSurrogate() && k + 1 < text.size() && text.at(k + 1).isLowSurrogate() ? 2
                                                                                                                 : 1;
                    m_html += mark + keepWideSpaces(escapeText(text.mid(k, length))) + QLatin1String("</a>");
                    k += length;
                }
                return;
            }
            m_html += keepWideSpaces(escapeText(text));
            return;
        }
        if (n->name == QLatin1String("br")) {
            m_html += QLatin1String("<br>");
            return;
        }
        if (n->name == QLatin1String("img")) {
            image(n);
            return;
        }
        if (isBlockish(n)) { // cannot happen inside a run; kept safe
            block(n);
            return;
        }
        const bool script = n->name == QLatin1String("sup") || n->name == QLatin1String("sub");
        if (script)
            m_scripts << n->name;
        openTag(n, n->name);
        for (const auto& c : n->children)
            inlineNode(c.get());
        m_html += QLatin1String("</") + n->name + QLatin1Char('>');
        if (script)
            m_scripts.removeLast();
    }

    void image(Node* n)
    {
        HtmlReader::ImageData data;
        data.src = HtmlReader::normalisePicturePath(n->attr("src"), m_imagesFolder);
        data.align = n->attr("align").trimmed().toLower();
        HtmlAttributes others;
        QString width, height;
        for (const HtmlAttribute& a : n->attrs) {
            const QString l = a.name.toLower();
            if (l == QLatin1String("src") || l == QLatin1String("align"))
                continue;
            if (l == QLatin1String("width"))
                width = a.value;
            if (l == QLatin1String("height"))
                height = a.value;
            others.append(a);
        }
        data.attributes = writeAttributes(others);
        data.scripts = m_scripts.join(QLatin1Char(','));
        m_out.images.append(data);

        m_html += QLatin1String("<img") + writeAttribute(QStringLiteral("src"), data.src, true);
        if (data.align == QLatin1String("absmiddle") || data.align == QLatin1String("middle")
            || data.align == QLatin1String("center"))
            m_html += QLatin1String(" align=\"middle\"");
        else if (data.align == QLatin1String("top") || data.align == QLatin1String("texttop"))
            m_html += QLatin1String(" align=\"top\"");
        if (!width.isEmpty())
            m_html += writeAttribute(QStringLiteral("width"), width, true);
        if (!height.isEmpty())
            m_html += writeAttribute(QStringLiteral("height"), height, true);
        m_html += QLatin1Char('>');
    }
};

QStringList headItems(const Node* head)
{
    QStringList items;
    for (const auto& c : head->children) {
        if (c->name == QLatin1String("script"))
            continue;
        // The byte encoding an older file declared means nothing for a text held as Unicode.
        if (c->name == QLatin1String("meta")
            && c->attr("http-equiv").compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0)
            continue;
        items << writtenForm(c.get());
    }
    return items;
}

// Takes the nested SUP/SUB mark off a loaded format into its own property; false when there was none.
bool takeScriptMark(QTextCharFormat& format)
{
    if (!format.isAnchor())
        return false;
    QStringList names = format.anchorNames();
    QString chain;
    for (qsizetype k = names.size() - 1; k >= 0; --k) {
        if (names.at(k).startsWith(QLatin1String(kScriptMark))) {
            if (chain.isEmpty())
                chain = names.at(k).mid(qsizetype(strlen(kScriptMark)));
            names.removeAt(k);
        }
    }
    if (chain.isEmpty())
        return false;
    format.setProperty(htmlprop::ScriptNesting, chain);
    if (names.isEmpty()) {
        format.clearProperty(QTextFormat::AnchorName);
        if (format.anchorHref().isEmpty()) {
            format.clearProperty(QTextFormat::IsAnchor);
            format.clearProperty(QTextFormat::AnchorHref);
        }
    } else {
        format.setAnchorNames(names);
    }
    return true;
}

void collectTables(QTextFrame* frame, QList<QTextTable*>& tables)
{
    QList<QTextFrame*> children = frame->childFrames();
    std::sort(children.begin(), children.end(),
        [](QTextFrame* a, QTextFrame* b) { return a->firstPosition() < b->firstPosition(); });
    for (QTextFrame* child : children) {
        if (auto* t = qobject_cast<QTextTable*>(child))
            tables << t;
        collectTables(child, tables);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString decodeHtmlEntities(const QString& text)
{
    return decodeText(text);
}

QString writeAttribute(const QString& name, const QString& value, bool quoted)
{
    bool plain = !quoted && !value.isEmpty();
    for (QChar c : value) {
        if (!plain)
            break;
        const ushort u = c.unicode();
        plain = (u < 128 && c.isLetterOrNumber()) || c == QLatin1Char('#') || c == QLatin1Char('.')
            || c == QLatin1Char('_') || c == QLatin1Char(':') || c == QLatin1Char('/') || c == QLatin1Char('-');
    }
    if (plain)
        return QLatin1Char(' ') + name + QLatin1Char('=') + value;
    QString v = value;
    v.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    v.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return QLatin1Char(' ') + name + QLatin1String("=\"") + v + QLatin1Char('"');
}

QString writeAttributes(const HtmlAttributes& attributes)
{
    QString out;
    for (const HtmlAttribute& a : attributes) {
        if (!a.hasValue) {
            out += QLatin1Char(' ') + a.name;
            continue;
        }
        const QString l = a.name.toLower();
        const bool url = l == QLatin1String("src") || l == QLatin1String("href") || l == QLatin1String("face");
        out += writeAttribute(a.name, l == QLatin1String("style") ? cleanStyle(a.value) : a.value, url);
    }
    return out;
}

HtmlReader::HtmlReader(const QString& imagesFolder)
    : m_imagesFolder(imagesFolder)
{
}

QString HtmlReader::normalisePicturePath(const QString& src, const QString& imagesFolder)
{
    QString p = src.trimmed();
    if (p.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // What follows the scheme is trimmed too, or the path it gives changes on the next read.
        p = QUrl::fromPercentEncoding(p.mid(5).toUtf8()).trimmed();
        static const QRegularExpression driveFirst(QStringLiteral("^[A-Za-z]:"));
        if (p.startsWith(QLatin1String("///"))) {
            p = p.mid(2); // "/tmp/x.png", "/C:/x.png"
        } else if (p.startsWith(QLatin1String("//"))) {
            const QString rest = p.mid(2);
            if (driveFirst.match(rest).hasMatch())
                p = rest;
            else if (rest.startsWith(QLatin1String("localhost/"), Qt::CaseInsensitive))
                p = rest.mid(9);
        }
        static const QRegularExpression slashDrive(QStringLiteral("^/[A-Za-z]:[/\\\\]"));
        if (slashDrive.match(p).hasMatch())
            p.remove(0, 1);
    }
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!imagesFolder.isEmpty()) {
        // Only paths of another machine are moved: a drive letter or a network share.
        static const QRegularExpression foreign(QStringLiteral("^([A-Za-z]:/|//)"));
        if (foreign.match(p).hasMatch()) {
            const int at = int(p.lastIndexOf(QLatin1String("/db/images/"), -1, Qt::CaseInsensitive));
            if (at >= 0) {
                QString folder = imagesFolder;
                folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
                while (folder.endsWith(QLatin1Char('/')))
                    folder.chop(1);
                p = folder + QLatin1Char('/') + p.mid(at + 11);
            }
        }
    }
    return p;
}

HtmlReader::Normalised HtmlReader::normalise(const QString& html) const
{
    Normalised out;
    TreeBuilder tree(html);
    out.head = headItems(tree.m_head.get());
    for (const HtmlAttributes& link : tree.m_links)
        out.bodyLinks << QLatin1String("<LINK") + writeAttributes(link) + QLatin1Char('>');
    Node* body = tree.m_body.get();
    tidyElements(body);
    tidyTables(body);
    tidyLists(body);
    capListNesting(body);
    tidyWhitespace(body);
    Emitter(out, m_imagesFolder).body(body);
    return out;
}

void HtmlReader::load(QTextDocument* document, const QString& html) const
{
    const Normalised data = normalise(html);
    document->setUndoRedoEnabled(false);
    document->setHtml(data.html);
    apply(document, data);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
}

void HtmlReader::apply(QTextDocument* document, const Normalised& data)
{
    // One edit for all the changes below: a laid-out document is laid out again once, not after
    // each block's format.
    QTextCursor edit(document);
    edit.beginEditBlock();
    applyInEdit(document, data);
    edit.endEditBlock();
}

void HtmlReader::applyInEdit(QTextDocument* document, const Normalised& data)
{
    QTextFrame* root = document->rootFrame();
    QTextFrameFormat rootFormat = root->frameFormat();
    // Set or cleared: nothing of an earlier text may stay on the document.
    if (data.head.isEmpty())
        rootFormat.clearProperty(htmlprop::DocumentHead);
    else
        rootFormat.setProperty(htmlprop::DocumentHead, data.head);
    if (data.bodyLinks.isEmpty())
        rootFormat.clearProperty(htmlprop::DocumentBodyLinks);
    else
        rootFormat.setProperty(htmlprop::DocumentBodyLinks, data.bodyLinks);
    root->setFrameFormat(rootFormat);

    // Blocks: the kind of paragraph, and the alignment a block only inherited.
    struct ImageAt
    {
        int position;
        QTextImageFormat format;
    };
    struct MarkedRun
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<ImageAt> images;
    QList<MarkedRun> marked;
    QList<int> emptyItems; // positions of the space an empty item was loaded with
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        const int state = b.userState();
        BlockData bd;
        if (state > 0 && state <= data.blocks.size())
            bd = data.blocks.at(state - 1);
        if (!bd.kind.isEmpty())
            f.setProperty(htmlprop::BlockKind, bd.kind);
        else if (b.length() > 1 && !b.textList())
            f.setProperty(htmlprop::BlockKind, QString::fromLatin1(kLooseKind));
        if (!bd.ownAlign && f.hasProperty(QTextFormat::BlockAlignment))
            f.setProperty(htmlprop::BlockInheritedAlign, int(f.alignment()));
        if (bd.itemValue > 0)
            f.setProperty(htmlprop::ItemValue, bd.itemValue);
        if (bd.continuation)
            f.setProperty(htmlprop::ListContinuation, true);
        if (bd.emptyItem && b.textList()) {
            f.setProperty(htmlprop::EmptyItem, true);
            if (b.text() == QString(QChar::Nbsp))
                emptyItems.prepend(b.position());
        }
        if (QTextList* list = b.textList(); list && bd.listStart > 0) {
            QTextListFormat lf = list->format();
            lf.setProperty(htmlprop::ListStart, bd.listStart);
            list->setFormat(lf);
        }
        QTextCursor(b).setBlockFormat(f);
        if (bd.continuation && b.textList())
            b.textList()->remove(b);
        b.setUserState(-1);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QTextCharFormat cf = frag.charFormat();
            if (takeScriptMark(cf))
                marked.append({ frag.position(), frag.length(), cf });
            if (!cf.isImageFormat())
                continue;
            for (int k = 0; k < frag.length(); ++k)
                images.append({ frag.position() + k, cf.toImageFormat() });
        }
    }
    for (const MarkedRun& run : marked) {
        // The mark lands on one UTF-16 unit: a character outside the basic plane takes its second half too.
        int length = run.length;
        if (document->characterAt(run.position + length - 1).isHighSurrogate()
            && document->characterAt(run.position + length).isLowSurrogate())
            ++length;
        QTextCursor c(document);
        c.setPosition(run.position);
        c.setPosition(run.position + length, QTextCursor::KeepAnchor);
        c.setCharFormat(run.format);
    }

    // Pictures in document order, checked by their name.
    int next = 0;
    for (const ImageAt& img : images) {
        int match = -1;
        for (int k = next; k < data.images.size(); ++k) {
            if (data.images.at(k).src == img.format.name()) {
                match = k;
                break;
            }
        }
        if (match < 0)
            continue;
        next = match + 1;
        QTextImageFormat f = img.format;
        const ImageData& d = data.images.at(match);
        if (!d.align.isEmpty())
            f.setProperty(htmlprop::ImageAlign, d.align);
        f.setProperty(htmlprop::ImageAttributes, d.attributes);
        if (!d.scripts.isEmpty())
            f.setProperty(htmlprop::ScriptNesting, d.scripts);
        QTextCursor c(document);
        c.setPosition(img.position);
        c.setPosition(img.position + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
    }

    // Tables in the order of their start.
    QList<QTextTable*> tables;
    collectTables(root, tables);
    for (int k = 0; k < tables.size() && k < data.tables.size(); ++k) {
        QTextTable* t = tables.at(k);
        const TableData& d = data.tables.at(k);
        QTextTableFormat tf = t->format();
        tf.setProperty(htmlprop::TableAttributes, d.attributes);
        if (d.hasCaption)
            tf.setProperty(htmlprop::TableCaption, d.caption);
        tf.setProperty(htmlprop::TableRowAttributes, d.rowAttributes);
        if (!d.columnWidths.isEmpty())
            tf.setProperty(htmlprop::TableColumnWidths, d.columnWidths);
        t->setFormat(tf);
        for (const CellData& cd : d.cells) {
            QTextTableCell cell = t->cellAt(cd.row, cd.column);
            if (!cell.isValid() || cell.row() != cd.row || cell.column() != cd.column)
                continue;
            QTextCharFormat cf = cell.format();
            cf.setProperty(htmlprop::CellAttributes, cd.attributes);
            if (cd.readSpan > 1)
                cf.setProperty(htmlprop::CellReadSpan, cd.readSpan);
            if (cd.header)
                cf.setProperty(htmlprop::CellHeader, true);
            cell.setFormat(cf);
        }
        // Cells no row of the text held: Qt fills short rows with them.
        std::vector<bool> read(size_t(t->rows()) * size_t(t->columns()), false);
        for (const CellData& cd : d.cells)
            if (cd.row < t->rows() && cd.column < t->columns())
                read[size_t(cd.row) * size_t(t->columns()) + size_t(cd.column)] = true;
        for (int r = 0; r < t->rows(); ++r) {
            for (int c = 0; c < t->columns(); ++c) {
                QTextTableCell cell = t->cellAt(r, c);
                if (read[size_t(r) * size_t(t->columns()) + size_t(c)] || cell.row() != r || cell.column() != c)
                    continue;
                QTextCharFormat cf = cell.format();
                cf.setProperty(htmlprop::CellPadding, true);
                cell.setFormat(cf);
            }
        }
    }

    // Last, as it moves what follows.
    for (int position : emptyItems) {
        QTextCursor c(document);
        c.setPosition(position);
        c.deleteChar();
    }
}

} // namespace richcontent
