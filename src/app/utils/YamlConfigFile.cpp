#include "app/utils/YamlConfigFile.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <yaml-cpp/yaml.h>

#include <optional>

namespace {

QStringList segmentsOf(const QString& key)
{
    return key.split('.', Qt::KeepEmptyParts);
}

// The child of a map whose key has exactly these bytes. Looked up without
// operator[], which would add missing entries to the document.
std::optional<YAML::Node> childOf(const YAML::Node& node, const std::string& key)
{
    if (!node.IsMap())
        return std::nullopt;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it->first.IsScalar() && it->first.Scalar() == key)
            return it->second;
    }
    return std::nullopt;
}

std::optional<YAML::Node> follow(const YAML::Node& root, const QString& key)
{
    YAML::Node current = root;
    for (const QString& segment : segmentsOf(key)) {
        auto child = childOf(current, segment.toStdString());
        if (!child)
            return std::nullopt;
        // reset() rebinds the handle; plain assignment would overwrite the
        // node it refers to inside the document.
        current.reset(*child);
    }
    return current;
}

// The text at a dotted key, or under the whole key as one literal name, the
// way get() reads it; nothing when neither is a scalar.
std::optional<std::string> scalarAt(const YAML::Node& root, const QString& key)
{
    if (auto node = follow(root, key); node && node->IsScalar())
        return node->Scalar();
    if (auto literal = childOf(root, key.toStdString()); literal && literal->IsScalar())
        return literal->Scalar();
    return std::nullopt;
}

// The text at the entry set() gives a value: the whole key as one literal
// name when the root has it, else the dotted path.
std::optional<std::string> scalarSetAt(const YAML::Node& root, const QString& key)
{
    auto node = childOf(root, key.toStdString());
    if (!node)
        node = follow(root, key);
    if (node && node->IsScalar())
        return node->Scalar();
    return std::nullopt;
}

// Writes text to path through a save file that replaces the target only
// when everything was written.
bool writeAtomically(const QString& path, const QString& text, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = QStringLiteral("Cannot write to file: %1").arg(path);
        return false;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << text;
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        *error = QStringLiteral("Cannot commit file: %1").arg(path);
        return false;
    }
    return true;
}

const QRegularExpression& structuralLine()
{
    // Indentation is blanks and tabs only: a line break is never part of a
    // line's indentation, so blank lines before a patched line stay.
    static const QRegularExpression re(QStringLiteral("^([ \\t]*)([^#:\\s][^:]*)\\s*:[ \\t]*(.*)$"));
    return re;
}

}  // namespace

struct YamlConfigFile::State
{
    YAML::Node document;  // null until the first successful load or set
    QByteArray source;
    QString lastError;
    QString filePath;
    QString loadedText;
    QMap<QString, QString> pendingEdits;

    bool hasNodes() const { return document.IsDefined() && !document.IsNull(); }
};

YamlConfigFile::YamlConfigFile()
    : d(std::make_unique<State>())
{
}

YamlConfigFile::~YamlConfigFile() = default;

QString YamlConfigFile::lastError() const
{
    return d->lastError;
}

bool YamlConfigFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        d->lastError = QStringLiteral("Cannot open file: %1").arg(path);
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (text.isEmpty()) {
        d->lastError = QStringLiteral("File is empty");
        return false;
    }
    d->loadedText = text;
    d->pendingEdits.clear();
    d->source = text.toUtf8();
    try {
        d->document.reset(YAML::Load(d->source.toStdString()));
    } catch (const YAML::Exception& e) {
        d->lastError = QStringLiteral("YAML parse error: %1").arg(QString::fromStdString(e.what()));
        return false;
    }
    d->filePath = path;
    d->lastError.clear();
    return true;
}

bool YamlConfigFile::has(const QString& key) const
{
    try {
        return follow(d->document, key).has_value();
    } catch (const YAML::Exception&) {
        return false;
    }
}

QString YamlConfigFile::get(const QString& key, const QString& defaultValue) const
{
    if (!d->hasNodes())
        return defaultValue;
    try {
        if (auto text = scalarAt(d->document, key))
            return QString::fromStdString(*text);
    } catch (const YAML::Exception&) {
    }
    return defaultValue;
}

bool YamlConfigFile::set(const QString& key, const QString& value)
{
    try {
        if (!d->hasNodes())
            d->document.reset(YAML::Node(YAML::NodeType::Map));
        else if (!d->document.IsMap())
            throw YAML::Exception(YAML::Mark::null_mark(), "the document's root is not a map");
        const std::string whole = key.toStdString();
        if (auto literal = childOf(d->document, whole)) {
            literal->operator=(value.toStdString());
        } else {
            YAML::Node current = d->document;
            const QStringList segments = segmentsOf(key);
            for (int i = 0; i < segments.size(); ++i) {
                const std::string segment = segments.at(i).toStdString();
                const bool last = i == segments.size() - 1;
                auto child = childOf(current, segment);
                if (last) {
                    if (child)
                        *child = value.toStdString();
                    else
                        current[segment] = value.toStdString();
                } else {
                    if (!child || !child->IsMap()) {
                        if (!child)
                            current[segment] = YAML::Node(YAML::NodeType::Map);
                        else
                            *child = YAML::Node(YAML::NodeType::Map);
                        child = childOf(current, segment);
                    }
                    current.reset(*child);
                }
            }
        }
    } catch (const YAML::Exception& e) {
        d->lastError = QStringLiteral("YAML set error: %1").arg(QString::fromStdString(e.what()));
        return false;
    }
    d->pendingEdits.insert(key, value);
    d->lastError.clear();
    return true;
}

bool YamlConfigFile::save(const QString& path)
{
    if (d->loadedText.isEmpty() || d->pendingEdits.isEmpty()) {
        QString text;
        try {
            YAML::Emitter emitter;
            emitter << d->document;
            text = QString::fromUtf8(emitter.c_str());
            if (!text.endsWith('\n'))
                text += '\n';
        } catch (const YAML::Exception& e) {
            d->lastError = QStringLiteral("YAML write error: %1").arg(QString::fromStdString(e.what()));
            return false;
        }
        if (!writeAtomically(path, text, &d->lastError))
            return false;
        d->loadedText = text;
        d->source = text.toUtf8();
        d->pendingEdits.clear();
        d->lastError.clear();
        return true;
    }

    QString working = d->loadedText;
    for (auto it = d->pendingEdits.cbegin(); it != d->pendingEdits.cend(); ++it) {
        const QString& key = it.key();
        const QString quoted = quoteYamlScalar(it.value());

        const QRegularExpression literal(
            QStringLiteral("^([ \\t]*)%1[ \\t]*:[ \\t]*(.*)$").arg(QRegularExpression::escape(key)),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = literal.match(working);
        if (match.hasMatch()) {
            working.replace(match.capturedStart(0), match.capturedLength(0),
                            QStringLiteral("%1%2: %3").arg(match.captured(1), key, quoted));
            continue;
        }

        QStringList lines = working.split('\n', Qt::KeepEmptyParts);
        const QStringList segments = segmentsOf(key);
        QList<QPair<int, QString>> stack;
        bool done = false;
        for (int i = 0; i < lines.size() && !done; ++i) {
            const QRegularExpressionMatch m = structuralLine().match(lines.at(i));
            if (!m.hasMatch())
                continue;
            const int indentation = int(m.capturedLength(1));
            while (!stack.isEmpty() && stack.last().first >= indentation)
                stack.removeLast();
            const QString name = m.captured(2).trimmed();
            QStringList path;
            for (const auto& entry : std::as_const(stack))
                path << entry.second;
            path << name;
            if (path == segments) {
                lines[i] = QStringLiteral("%1%2: %3").arg(m.captured(1), name, quoted);
                working = lines.join('\n');
                done = true;
                break;
            }
            const QString rest = m.captured(3).trimmed();
            if (rest.isEmpty() || rest.startsWith('#'))
                stack.append({indentation, name});
        }
        if (!done) {
            d->lastError = QStringLiteral("Cannot locate YAML key: %1").arg(key);
            return false;
        }
    }

    YAML::Node reparsed;
    try {
        reparsed = YAML::Load(working.toUtf8().toStdString());
        // The line patched is found by the text's indentation, which can
        // name another entry than the one set() changed: a key written twice
        // (set() and readers take the first), or a dotted name inside a map.
        // Such a file is left as it is rather than saved with a value that
        // does not read back.
        for (auto it = d->pendingEdits.cbegin(); it != d->pendingEdits.cend(); ++it) {
            if (scalarSetAt(reparsed, it.key()) != it.value().toStdString()) {
                d->lastError = QStringLiteral("Cannot patch YAML key: %1").arg(it.key());
                return false;
            }
        }
    } catch (const YAML::Exception& e) {
        d->lastError = QStringLiteral("String replacement save error: %1").arg(QString::fromStdString(e.what()));
        return false;
    }
    if (!writeAtomically(path, working, &d->lastError))
        return false;
    d->loadedText = working;
    d->source = working.toUtf8();
    d->document.reset(reparsed);
    d->pendingEdits.clear();
    d->lastError.clear();
    return true;
}

QString quoteYamlScalar(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("\"\"");
    // Characters that end or change a plain scalar anywhere in it.
    static const QRegularExpression special(QStringLiteral("[:\\s#\\[\\]\\{\\},\"\\\\']"));
    // Indicators that change the meaning of a plain scalar at its start.
    static const QString leadingIndicators = QStringLiteral("&*!@`|>%?-");
    // Words YAML reads as something other than the same text.
    static const QRegularExpression keyword(
        QStringLiteral("^(?:y|n|yes|no|true|false|on|off|null|~)$"), QRegularExpression::CaseInsensitiveOption);

    const bool needsQuotes = special.match(value).hasMatch() || leadingIndicators.contains(value.front())
                             || keyword.match(value).hasMatch();
    if (!needsQuotes)
        return value;
    QString escaped = value;
    escaped.replace('\\', QStringLiteral("\\\\"));
    escaped.replace('"', QStringLiteral("\\\""));
    escaped.replace('\n', QStringLiteral("\\n"));
    escaped.replace('\r', QStringLiteral("\\r"));
    return QStringLiteral("\"%1\"").arg(escaped);
}
