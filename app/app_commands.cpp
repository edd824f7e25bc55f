#include "app/app_commands.h"

#include "app/midi_backend_factory.h"
#include "app/vexal_app.h"
#include "config/configuration_dialog.h"
#include "config/find_d50_command.h"
#include "editor/get_patch_command.h"
#include "help/help_commands.h"
#include "librarywin/instrument_keeper.h"
#include "midi/midi_engine.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>

void InstallAppCommands(CVexalApp& app) {
    app.OnCommand(cmd::kFileNew, [&app] { app.OpenBank(); });
    app.OnCommand(
        cmd::kNewPatch, [&app] { app.OpenPatch(); },
        [&app] { return app.PatchTemplate() != nullptr; });
    InstallGetPatchCommand(app,
                           {app, app.Engine(), app.Receivers(), app.Overlay(), app.FindD50Offer(),
                            [&app](const d50::PatchData& patch, DocumentFrame* frame) {
                                ShowKeptNote(frame, KeepFromInstrument(app.ProgramLibrary(),
                                                                       SnapshotKind::Patch, patch));
                            }});
    app.OnCommand(cmd::kLibrary, [&app] { app.ShowLibraryWindow(); });
    app.OnCommand(cmd::kAppExit, [&app] {
        if (app.SaveAllModified()) {
            app.CloseAllDocuments();
            app.CloseLibraryWindow();
        }
    });
    app.OnCommand(cmd::kConfiguration, [&app] {
        RunConfigurationDialog(app.CommandWindow(), app.Engine(), app.Backend(), app.Receivers(),
                               ProbeBackendFactory());
        // A device change reopens MIDI: Download and Upload follow the devices now open.
        app.UpdateAllCommandUI();
    });
    app.OnCommand(
        cmd::kFindD50, [&app] { RunFindD50(app.CommandWindow(), app.Reach()); },
        [] { return CanFindD50(); });
    app.OnCommand(cmd::kHelpIndex, [&app] {
        ShowHelpIndex(app.CommandWindow(), QCoreApplication::applicationDirPath());
    });
    app.OnCommand(cmd::kAppAbout, [&app] { ShowAboutBox(app.CommandWindow()); });
}
