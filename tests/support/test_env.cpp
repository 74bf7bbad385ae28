/*
 * Sets up process-wide state for one test: data root, web asset root, logger and clock. These are
 * globals, so two TestEnv objects must not overlap; the first to go would clear the overrides of
 * the other.
 */
#include "support/test_env.h"

#include "store/startup/font_downloader.h"
#include "util/app_paths.h"
#include "util/clock.h"
#include "util/logger.h"
#include "webview/web_assets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QStandardPaths>

TestEnv::TestEnv(qint64 startMs) : m_now(std::make_shared<qint64>(startMs))
{
    QStandardPaths::setTestModeEnabled(true);
    AppPaths::setDataRootOverride(m_dir.path());
    // Test programs live away from the program's folder; the built pages are here.
    WebAssets::setRootOverride(QStringLiteral(LQ_WEB_ASSET_ROOT));
    Logger::init();
    // The clock source holds its own reference to the time value, so it never points into a
    // destroyed TestEnv, and setNow() and advance() reach it at once.
    std::shared_ptr<qint64> now = m_now;
    Clock::setSource([now] { return *now; });
}

TestEnv::~TestEnv()
{
    // Both are reset before m_dir deletes the folder. Test mode and the asset root stay set.
    Clock::setSource({});
    AppPaths::setDataRootOverride({});
}

QString TestEnv::filePath(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString fixturePath(const QString &relative)
{
    return QDir(QStringLiteral(LQ_FIXTURES_DIR)).filePath(relative);
}

void installStandInAppFont(const QString &dataDir)
{
    QFile font(QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    // A failed check returns from this helper only; the caller carries on.
    QVERIFY(font.open(QIODevice::ReadOnly));
    const QByteArray bytes = font.readAll();
    const QDir fonts(QDir(dataDir).filePath(QStringLiteral("app_fonts")));
    QVERIFY(QDir().mkpath(fonts.path()));
    for (const QString &name : FontDownloader::kFontFiles) {
        QFile file(fonts.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
