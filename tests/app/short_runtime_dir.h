#pragma once
// The template of a runtime folder for the single-instance lock and socket. A local socket's
// path must fit in sun_path (108 bytes), which a folder under a deep $TMPDIR can overrun; /tmp
// is short on every machine the tests run on.

#include <QString>

inline QString ShortRuntimeDirTemplate() {
    return QStringLiteral("/tmp/vexal-run-XXXXXX");
}
