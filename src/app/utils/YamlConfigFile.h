#pragma once

#include <QString>

#include <memory>

// Reads, queries and changes a YAML configuration file that belongs to
// another program and is edited by people. Values are addressed by dotted
// keys ("server.path"). Saving patches the changed lines into the loaded
// text, so comments and layout survive; the whole document is written out
// only when there is no loaded text to patch. Failures come back as false
// plus lastError; nothing throws.
class YamlConfigFile
{
public:
    YamlConfigFile();
    ~YamlConfigFile();
    YamlConfigFile(const YamlConfigFile&) = delete;
    YamlConfigFile& operator=(const YamlConfigFile&) = delete;

    bool load(const QString& path);
    QString lastError() const;
    QString get(const QString& key, const QString& defaultValue = QString()) const;
    bool has(const QString& key) const;
    bool set(const QString& key, const QString& value);
    bool save(const QString& path);

private:
    struct State;
    std::unique_ptr<State> d;
};

// The form of a value as written into the file: plain when YAML reads it
// back as the same text, else double-quoted with backslashes and quotes
// escaped.
QString quoteYamlScalar(const QString& value);
