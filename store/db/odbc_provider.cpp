#include "store/db/odbc_provider.h"

#include "store/db/connection_string.h"
#include "store/db/db_error.h"
#include "store/text_cp936.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <atomic>

namespace {

// Driver messages may echo parts of the connection string; take out every value that
// could be a secret before the text leaves the layer.
class TSecretScrubber {
  public:
    explicit TSecretScrubber(const std::string& connectionString) {
        FSecrets.push_back(QString::fromStdString(connectionString));
        try {
            const TConnParams params = TConnParams::Parse(connectionString);
            for (const auto& item : params.Items()) {
                if (EqualsNoCase(item.Key, "PWD") || EqualsNoCase(item.Key, "Password")) {
                    AddSecret(item.Value);
                }
            }
        } catch (const TDbError&) {
            // Not splittable: only the whole string is known.
        }
    }

    // A driver that splits the string its own way may echo a piece of a password (the part
    // before a ';' of a braced value, say): the pieces go too, unless too short to matter.
    void AddSecret(const std::string& value) {
        FSecrets.push_back(QString::fromStdString(value));
        size_t start = 0;
        while (start <= value.size()) {
            size_t end = value.find_first_of(";{}= ", start);
            if (end == std::string::npos) {
                end = value.size();
            }
            if (end - start >= 4 && end - start < value.size()) {
                FSecrets.push_back(QString::fromStdString(value.substr(start, end - start)));
            }
            start = end + 1;
        }
        // Longest first, so that a piece never breaks up the whole before it is replaced.
        std::sort(FSecrets.begin(), FSecrets.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    std::string Clean(const QSqlError& error) const {
        QString text = error.text().trimmed();
        if (text.isEmpty()) {
            text = QStringLiteral("Unknown database error");
        }
        for (const QString& secret : FSecrets) {
            if (!secret.isEmpty()) {
                text.replace(secret, QStringLiteral("***"));
            }
        }
        return text.toStdString();
    }

  private:
    std::vector<QString> FSecrets;
};

// Qt's ODBC driver does not hand the string over as it is: it puts "DSN=" in front of a
// string without "DRIVER=" or "SERVER=", and "FILEDSN=" in front of one that mentions ".dsn".
// Give it the string with that key's value first and the key itself left off, so that what
// reaches the driver manager means what the setting says.
std::string ForQtOdbc(const std::string& odbc) {
    const std::string upper = UpperAscii(odbc);
    std::string lead;
    if (upper.find(".DSN") != std::string::npos) {
        lead = "FILEDSN";
    } else if (upper.find("DRIVER=") != std::string::npos ||
               upper.find("SERVER=") != std::string::npos) {
        return odbc;
    } else {
        lead = "DSN";
    }
    const TConnParams params = TConnParams::Parse(odbc);
    const auto value = params.Find(lead);
    if (!value) {
        return odbc;
    }
    std::string out = OdbcConnValue(*value);
    for (const auto& item : params.Items()) {
        if (!EqualsNoCase(item.Key, lead)) {
            out += ";" + item.Key + "=" + OdbcConnValue(item.Value);
        }
    }
    return out;
}

QString NewConnectionName() {
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("fhl-odbc-%1").arg(++counter);
}

std::string ValueText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        return {};
    }
    return WideToAnsi(v.toString().toStdU16String());
}

class TOdbcCursor : public TDbCursor {
  public:
    TOdbcCursor(QSqlQuery query, const TSecretScrubber& scrubber)
        : FQuery(std::move(query)), FScrubber(scrubber) {
        QSqlRecord rec = FQuery.record();
        for (int i = 0; i < rec.count(); ++i) {
            FNames.push_back(WideToAnsi(rec.fieldName(i).toStdU16String()));
        }
    }

    const std::vector<std::string>& ColumnNames() const override { return FNames; }

    bool Fetch(std::vector<std::string>& values) override {
        if (!FQuery.next()) {
            // next() is false both at the end and on a failed fetch (a lost connection).
            if (FQuery.lastError().type() != QSqlError::NoError) {
                throw TDbError(FScrubber.Clean(FQuery.lastError()));
            }
            return false;
        }
        values.resize(FNames.size());
        for (size_t i = 0; i < FNames.size(); ++i) {
            values[i] = ValueText(FQuery.value(static_cast<int>(i)));
        }
        if (FQuery.lastError().type() != QSqlError::NoError) {
            throw TDbError(FScrubber.Clean(FQuery.lastError()));
        }
        return true;
    }

  private:
    QSqlQuery FQuery;
    const TSecretScrubber& FScrubber;
    std::vector<std::string> FNames;
};

class TOdbcProvider : public TDbProvider {
  public:
    TOdbcProvider(const std::string& connectionString, int loginTimeoutSeconds)
        : FScrubber(connectionString), FName(NewConnectionName()) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
            throw TDbError("The ODBC database driver of Qt SQL is not installed.");
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), FName);
            db.setDatabaseName(QString::fromStdString(ForQtOdbc(connectionString)));
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;"
                                                "SQL_ATTR_CONNECTION_TIMEOUT=%1;"
                                                "SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY")
                                     .arg(loginTimeoutSeconds));
            if (!db.open()) {
                std::string message = FScrubber.Clean(db.lastError());
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(FName);
                throw TDbError(message);
            }
        }
    }

    ~TOdbcProvider() override {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            if (db.isValid()) {
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(FName);
    }

    std::unique_ptr<TDbCursor> Execute(const std::string& sql) override {
        QSqlQuery query(QSqlDatabase::database(FName, false));
        query.setForwardOnly(true);
        if (!query.exec(QString::fromStdU16String(AnsiToWide(sql)))) {
            throw TDbError(FScrubber.Clean(query.lastError()));
        }
        if (!query.isSelect()) {
            throw TDbError("The statement returned no rows.");
        }
        return std::make_unique<TOdbcCursor>(std::move(query), FScrubber);
    }

  private:
    TSecretScrubber FScrubber;
    QString FName;
};

} // namespace

std::shared_ptr<TDbProvider> OpenOdbcProvider(const std::string& odbcConnectionString,
                                              int loginTimeoutSeconds) {
    return std::make_shared<TOdbcProvider>(odbcConnectionString, loginTimeoutSeconds);
}
