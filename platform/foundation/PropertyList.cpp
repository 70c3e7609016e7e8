/*
 * Converts between XML property lists and Json values, in memory and on disk. Reading pulls tokens
 * from a QXmlStreamReader: document checks the plist wrapper, and value calls itself for nested
 * containers, each call leaving the reader on the end element of what it read. Writing mirrors
 * this with writeValue walking the Json tree. One bad element or unsupported value fails the whole
 * conversion, so callers get a complete result or none.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"

#include <QtCore/QByteArray>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace fnd {

namespace {

std::string utf8(QStringView text)
{
    QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class Reader {
public:
    // fromRawData does not copy, so the text behind xml must outlive the Reader.
    // PropertyList::parse meets this by using a temporary Reader within one expression.
    explicit Reader(std::string_view xml)
        : xml_(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())))
    {
    }

    std::optional<Json> document()
    {
        if (!nextElement() || xml_.name() != u"plist")
            return std::nullopt;
        if (!nextElement())
            return std::nullopt;
        auto root = value(1);
        if (!root)
            return std::nullopt;
        // Nothing but the closing </plist> may follow.
        while (!xml_.atEnd()) {
            auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                return std::nullopt;
        }
        if (xml_.hasError())
            return std::nullopt;
        return root;
    }

private:
    // Moves to the next start element; false at an end element, the end or an error.
    bool nextElement()
    {
        // Steps over whitespace, comments, the XML declaration and the document type. False has
        // several causes, so a container loop must then check that the reader stands on an end
        // element: stray text inside a dict or array also stops here, and must not pass for its
        // end.
        while (!xml_.atEnd()) {
            auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid)
                return false;
            if (token == QXmlStreamReader::Characters && !xml_.isWhitespace())
                return false;
        }
        return false;
    }

    std::optional<std::string> text()
    {
        // Reads up to and including the matching end element. A child element inside the text
        // raises a reader error, so <string>a<b/></string> is refused rather than flattened.
        QString content = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError())
            return std::nullopt;
        return utf8(content);
    }

    // The value whose start element is current; its end element is consumed.
    std::optional<Json> value(int depth)
    {
        // Bounds the recursion. The root is depth 1 and scalars count as well: a string in a root
        // array is at depth 2.
        if (depth > PropertyList::kMaxDepth)
            return std::nullopt;
        const auto name = xml_.name();
        if (name == u"dict") {
            Json object = Json::object();
            while (nextElement()) {
                if (xml_.name() != u"key")
                    return std::nullopt;
                auto key = text();
                if (!key || !nextElement())
                    return std::nullopt;
                auto member = value(depth + 1);
                if (!member)
                    return std::nullopt;
                // When a key is repeated, the last value read wins.
                object[*key] = std::move(*member);
            }
            // The loop also ends on stray text and on truncated input; just a real end element
            // makes the object complete.
            return xml_.hasError() || !xml_.isEndElement() ? std::nullopt : std::optional<Json>(std::move(object));
        }
        if (name == u"array") {
            Json array = Json::array();
            while (nextElement()) {
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                array.push_back(std::move(*item));
            }
            return xml_.hasError() || !xml_.isEndElement() ? std::nullopt : std::optional<Json>(std::move(array));
        }
        if (name == u"true" || name == u"false") {
            // Taken before text() is called, since name is a view into the reader's storage and
            // the reader is about to move on.
            const bool truth = name == u"true";
            if (!text())
                return std::nullopt;
            return Json(truth);
        }
        if (name == u"string" || name == u"date") {
            auto content = text();
            if (!content)
                return std::nullopt;
            return Json(std::move(*content));
        }
        if (name == u"integer") {
            auto content = text();
            if (!content)
                return std::nullopt;
            bool ok = false;
            const QString digits = qstring(*content).trimmed();
            // Negative numbers go through the signed parser and the rest through the unsigned one,
            // which reaches up to 18446744073709551615. Text with trailing characters, such as
            // 12abc, fails in both.
            if (digits.startsWith(u'-')) {
                qlonglong n = digits.toLongLong(&ok);
                return ok ? std::optional<Json>(Json(static_cast<std::int64_t>(n))) : std::nullopt;
            }
            qulonglong n = digits.toULongLong(&ok);
            if (!ok)
                return std::nullopt;
            // Whatever fits is stored signed, so 5 has the same Json type as -5;
            // 9223372036854775808 is the first value kept unsigned.
            if (n <= static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
                return Json(static_cast<std::int64_t>(n));
            return Json(static_cast<std::uint64_t>(n));
        }
        if (name == u"real") {
            auto content = text();
            if (!content)
                return std::nullopt;
            bool ok = false;
            double n = qstring(*content).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(n))
                return std::nullopt;
            return Json(n);
        }
        if (name == u"data") {
            auto content = text();
            if (!content)
                return std::nullopt;
            // Base64 in property lists is commonly wrapped and indented, and the strict decoding
            // below would fail on that whitespace.
            QByteArray compact;
            for (char c : *content)
                if (!std::isspace(static_cast<unsigned char>(c)))
                    compact.append(c);
            auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return std::nullopt;
            const QByteArray& raw = decoded.decoded;
            Json::binary_t bytes(std::vector<std::uint8_t>(raw.begin(), raw.end()));
            return Json::binary(std::move(bytes));
        }
        return std::nullopt;
    }

    QXmlStreamReader xml_;
};

// Appends one value and its children to xml. On false the elements already opened stay unclosed,
// so the caller must discard the output, as serialize does by returning none.
bool writeValue(QXmlStreamWriter& xml, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object:
        xml.writeStartElement(QStringLiteral("dict"));
        for (auto it = value.begin(); it != value.end(); ++it) {
            xml.writeTextElement(QStringLiteral("key"), qstring(it.key()));
            if (!writeValue(xml, it.value()))
                return false;
        }
        xml.writeEndElement();
        return true;
    case Json::value_t::array:
        xml.writeStartElement(QStringLiteral("array"));
        for (const auto& item : value)
            if (!writeValue(xml, item))
                return false;
        xml.writeEndElement();
        return true;
    case Json::value_t::string:
        xml.writeTextElement(QStringLiteral("string"), qstring(value.get_ref<const std::string&>()));
        return true;
    case Json::value_t::boolean:
        xml.writeEmptyElement(value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case Json::value_t::number_integer:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.get<std::int64_t>()));
        return true;
    case Json::value_t::number_unsigned:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.get<std::uint64_t>()));
        return true;
    case Json::value_t::number_float: {
        const double n = value.get<double>();
        // Infinity and NaN make the whole value unwritable, just as null does.
        if (!std::isfinite(n))
            return false;
        // Seventeen significant digits bring back the same double, though not the shortest text:
        // 0.1 is written as 0.10000000000000001. A 2.0 becomes 2, and the real element keeps it a
        // floating number when read.
        xml.writeTextElement(QStringLiteral("real"), QString::number(n, 'g', 17));
        return true;
    }
    case Json::value_t::binary: {
        const auto& bytes = value.get_binary();
        // Just the bytes are written; a subtype set on the binary value is lost.
        QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(raw.toBase64()));
        return true;
    }
    case Json::value_t::null:
    case Json::value_t::discarded:
        return false;
    }
    return false;
}

} // namespace

std::optional<Json> PropertyList::parse(std::string_view xml)
{
    if (xml.size() > kMaxBytes)
        return std::nullopt;
    return Reader(xml).document();
}

std::optional<std::string> PropertyList::serialize(const Json& value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // tabs, as the platform writes them
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!writeValue(xml, value))
        return std::nullopt;
    xml.writeEndElement();
    xml.writeEndDocument();
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

std::optional<Json> PropertyList::read(const std::filesystem::path& path)
{
    std::error_code ec;
    // Checking the size first avoids loading an oversized file. parse checks again on the bytes
    // actually read, as the file may have grown in between.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes)
        return std::nullopt;
    auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

bool PropertyList::write(const std::filesystem::path& path, const Json& value)
{
    auto xml = serialize(value);
    // Serializing comes first, so a value that cannot be written never touches the existing file.
    return xml && writeFileAtomically(path, *xml);
}

} // namespace fnd
