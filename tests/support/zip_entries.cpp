#include "zip_entries.h"

#include <QFile>

#include <zip.h>

namespace testsupport {

QMap<QString, QByteArray> zipEntries(const QString &path)
{
    QMap<QString, QByteArray> out;
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f)
            continue;
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (n == zip_int64_t(st.size))
            out.insert(QString::fromUtf8(st.name), bytes);
    }
    zip_discard(za);
    return out;
}

} // namespace testsupport
