#pragma once

// Records the statements an SQLite connection runs, through SQLite's own
// trace hook, so that a test can check what a step of the sync engine costs
// in reads and writes. The hook is looked up in the SQLite library that Qt's
// driver has already loaded, so the tests need no SQLite headers of their
// own. Statements run by triggers are left out.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <dlfcn.h>

namespace synctest {

class StatementTrace
{
public:
    explicit StatementTrace(const QSqlDatabase& database)
    {
        const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_connection = *static_cast<void* const*>(handle.constData());
        // The driver plugin loaded the library with local symbols: ask it
        // by name (without loading another copy).
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (library) {
            m_trace = reinterpret_cast<TraceFunction>(dlsym(library, "sqlite3_trace_v2"));
            dlclose(library);
        }
        if (m_connection && m_trace)
            m_installed = m_trace(m_connection, kTraceStatement, &StatementTrace::onStatement, this) == 0;
    }
    ~StatementTrace()
    {
        if (m_installed)
            m_trace(m_connection, 0, nullptr, nullptr);
    }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // False when the hook could not be installed: the counts mean nothing.
    bool isInstalled() const { return m_installed; }
    QStringList statements() const { return m_statements; }
    // The statements whose text names `word` (a table, say).
    QStringList statementsNaming(const QString& word) const { return m_statements.filter(word); }
    void clear() { m_statements.clear(); }

private:
    using Callback = int (*)(unsigned, void*, void*, void*);
    using TraceFunction = int (*)(void*, unsigned, Callback, void*);
    // SQLITE_TRACE_STMT: called as each statement starts, with its text.
    static constexpr unsigned kTraceStatement = 0x01;

    static int onStatement(unsigned, void* context, void*, void* text)
    {
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        // Trigger programs are reported with their text as an SQL comment.
        if (!sql.startsWith(QLatin1String("--")))
            static_cast<StatementTrace*>(context)->m_statements.append(sql);
        return 0;
    }

    void* m_connection = nullptr;
    TraceFunction m_trace = nullptr;
    bool m_installed = false;
    QStringList m_statements;
};

}  // namespace synctest
