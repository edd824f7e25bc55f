#include "tools/cli/blend_arguments.h"

#include "tools/cli/cli_command.h"

#include <cmath>
#include <string>

ParamGroupSet LockedGroups(const CliArguments& arguments) {
    if (arguments.lockGroups.isEmpty()) {
        return ParamGroupSet::DefaultLocks();
    }
    if (arguments.lockGroups == QLatin1String("none")) {
        return ParamGroupSet{};
    }
    std::string bad;
    const std::optional<ParamGroupSet> locks =
        ParseGroupKeywords(arguments.lockGroups.toStdString(), bad);
    if (!locks) {
        throw CliError(kExitRefused, "vexal-cli: no parameter group \"" + bad +
                                         "\"; --lock takes a comma list of " + GroupKeywordList() +
                                         ", or none");
    }
    return *locks;
}

double PercentArgument(const QString& text, const char* what) {
    QString number = text;
    if (number.endsWith(QLatin1Char('%'))) {
        number.chop(1);
    }
    bool ok = false;
    const double percent = number.toDouble(&ok);
    if (!ok || !std::isfinite(percent) || percent < 0.0 || percent > 100.0) {
        throw CliError(kExitRefused, std::string("vexal-cli: ") + what + " \"" +
                                         text.toStdString() + "\" is not a percentage 0..100");
    }
    return percent / 100.0;
}

const char* LockHelp() {
    return "morph and breed change only the parameter groups that are not locked. --lock\n"
           "takes a comma list of groups, or none: structure (structure, partial mute),\n"
           "waveforms, pitch, pitch-env, filter (TVF and EQ), filter-env, amp (TVA),\n"
           "amp-env, lfo, mod (LFO and after touch routings, pulse width), chorus, reverb,\n"
           "levels (TVA levels, balances, total volume), keymode (key mode, split, chase),\n"
           "names, midi. Without --lock structure, waveforms, pitch, keymode, names and\n"
           "midi are locked, as in the patch window. morph blends A toward B by AMOUNT\n"
           "percent: numbers are interpolated; choices, switches, structures and names are\n"
           "A's below 50 and B's from 50. breed writes DIR/child-01.p50 onward: each child\n"
           "takes whole groups from the parents at random, then mutates by --amount\n"
           "(0 none, 100 wild); the same --seed always gives the same children.\n\n";
}
