#include "library/add_tally.h"

AddTally TallyAdd(const AddReport& report) {
    AddTally tally;
    for (const FileResult& file : report.files) {
        switch (file.outcome) {
        case FileOutcome::Added:
            ++tally.added;
            break;
        case FileOutcome::Unchanged:
        case FileOutcome::NoD50Data:
            ++tally.skipped;
            break;
        case FileOutcome::Damaged:
        case FileOutcome::Unreadable:
            ++tally.damaged;
            break;
        }
    }
    return tally;
}
