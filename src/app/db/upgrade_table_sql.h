#pragma once

#include <QStringList>

// The statements each step of the upgrade ladder runs, held by the table each one serves and
// named after the step. Lists that write the time now take it once per process, at first use.
namespace ArticleDB {
const QStringList &upgradeTableSQL_2();
const QStringList &upgradeTableSQL_5();
const QStringList &upgradeTableSQL_6();
const QStringList &upgradeTableSQL_8();
const QStringList &upgradeTableSQL_9();
const QStringList &upgradeTableSQL_13();
const QStringList &upgradeTableSQL_14();
const QStringList &upgradeTableSQL_16();
const QStringList &upgradeTableSQL_17();
const QStringList &upgradeTableSQL_18();
} // namespace ArticleDB

namespace ClipboardHistoryDB {
const QStringList &createTableSQL();
}

namespace CategoryDB {
const QStringList &upgradeTableSQL_6();
const QStringList &upgradeTableSQL_8();
} // namespace CategoryDB

namespace TagDB {
const QStringList &upgradeTableSQL_6();
const QStringList &upgradeTableSQL_8();
} // namespace TagDB

namespace SyncStateDB {
const QStringList &upgradeTableSQL_8();
const QStringList &upgradeTableSQL_12();
const QStringList &upgradeTableSQL_13();
} // namespace SyncStateDB

namespace SearchHistoryDB {
const QStringList &upgradeTableSQL_9();
}

namespace ReaderThemeDB {
const QStringList &upgradeTableSQL_10();
}

namespace MarkNoteDB {
const QStringList &upgradeTableSQL_13();
}

namespace MessageTipDB {
const QStringList &upgradeTableSQL_15();
}

namespace CacheFileDB {
const QStringList &upgradeTableSQL_19();
}

namespace CloudFileDB {
const QStringList &upgradeTableSQL_19();
}
