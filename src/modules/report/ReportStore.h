#pragma once

#include <QObject>
#include <QString>

// The state of the report settings prefetch after sign-in.
class ReportStore : public QObject
{
    Q_OBJECT
public:
    explicit ReportStore(QObject* parent = nullptr);

    bool isPrefetching() const { return m_prefetching; }
    const QString& prefetchError() const { return m_prefetchError; }
    // Emits prefetchStateChanged unless both values stay as they are.
    void setPrefetchState(bool prefetching, const QString& error);

signals:
    void prefetchStateChanged();

private:
    bool m_prefetching = false;
    QString m_prefetchError;
};
