// The database tool's export of the customer records to a spreadsheet, a CSV text or contacts.

#include "DbTool.h"

#include "db/AccessDb.h"
#include "db/RecordReader.h"
#include "export/core/RecordExport.h"
#include "filesafety/DatabaseCreation.h"

#include <QFileInfo>

int DbTool::ExportRecords(const QString& dataDir, const QString& server, const QString& file, bool gb18030) {
    // The format comes from the file's ending alone. An unknown ending is a usage error (exit 2),
    // reported before any database is opened.
    const std::optional<ExportFormat> format = RecordExport::FormatOf(file);
    if (!format)
        return Fail("--file must name a file ending in .xlsx, .csv or .vcf, not " + file + ".", kWrongUse);
    // A link counts as there even when it leads nowhere: the tool never writes through one.
    if (const QFileInfo target(file); target.exists() || target.isSymLink())
        return Fail(file + " already exists; it is left as it is.", kDatabaseExists);
    // The source starts as the server form: empty path, empty password and the server text. With
    // no server it is replaced by the data folder's file and the database password.
    DataSource source{{}, {}, server};
    if (server.isEmpty()) {
        if (!DatabasePasswordGiven())
            return kFailed;
        if (!DatabaseCreation::DatabaseThere(dataDir))
            return Fail("There is no database in " + dataDir + ".");
        source = {DatabaseCreation::DatabasePathIn(dataDir), DatabasePassword(), {}};
    }
    RecordReader reader;
    if (!reader.Open(source))
        return Fail("Cannot open the database: " + reader.LastError());
    std::vector<CustomerRow> rows;
    // Each record's fields arrive as UTF-8 views. They are copied into QStrings at once, so the
    // rows stay valid after the reader moves on.
    const bool read = reader.ReadAll([&rows](const RecordReader::Record& record) {
        CustomerRow row;
        for (const std::string_view text : record)
            row.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        rows.push_back(std::move(row));
    });
    if (!read)
        return Fail("Cannot read the customer records: " + reader.LastError());
    QString error;
    // The role passed here is always Role::Owner.
    if (!RecordExport::Write(file, rows, {*format, gb18030, Role::Owner}, &error))
        return Fail("Cannot write " + file + ": " + error);
    // rows.size() counts the records read, whatever the format writes per record.
    m_out << "Exported " << rows.size() << " customer records to " << file << "\n";
    return kDone;
}
