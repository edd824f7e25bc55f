#include "app/app_commands.h"

#include "app/midi_backend_factory.h"
#include "app/vexal_app.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>

#ifdef VEXAL_CONFIG_AVAILABLE
#include "config/configuration_dialog.h"
#include "config/find_d50_command.h"
#include "midi/midi_engine.h"
#endif
#ifdef VEXAL_EDITOR_AVAILABLE
#include "editor/get_patch_command.h"
#include "librarywin/instrument_keeper.h"
#endif
#ifdef VEXAL_HELP_AVAILABLE
#include "help/help_commands.h"
#endif

void InstallAppCommands(CVexalApp& app) {
    app.OnCommand(cmd::kFileNew, [&app] { app.OpenBank(); });
    app.OnCommand(
        cmd::kNewPatch, [&app] { app.OpenPatch(); },
        [&app] { return app.PatchTemplate() != nullptr; });
#ifdef VEXAL_EDITOR_AVAILABLE
    InstallGetPatchCommand(app,
                           {app, app.Engine(), app.Receivers(), app.Overlay(), app.FindD50Offer(),
                            [&app](const d50::PatchData& patch, DocumentFrame* frame) {
                                ShowKeptNote(frame, KeepFromInstrument(app.ProgramLibrary(),
                                                                       SnapshotKind::Patch, patch));
                            }});
#endif
    app.OnCommand(cmd::kLibrary, [&app] { app.ShowLibraryWindow(); });
    app.OnCommand(cmd::kAppExit, [&app] {
        if (app.SaveAllModified()) {
            app.CloseAllDocuments();
            app.CloseLibraryWindow();
        }
    });
#ifdef VEXAL_CONFIG_AVAILABLE
    app.OnCommand(cmd::kConfiguration, [&app] {
        RunConfigurationDialog(app.CommandWindow(), app.Engine(), app.Backend(), app.Receivers(),
                               ProbeBackendFactory());
        // A device change reopens MIDI: Download and Upload follow the devices now open.
        app.UpdateAllCommandUI();
    });
    app.OnCommand(
        cmd::kFindD50, [&app] { RunFindD50(app.CommandWindow(), app.Reach()); },
        [] { return CanFindD50(); });
#endif
#ifdef VEXAL_HELP_AVAILABLE
    app.OnCommand(cmd::kHelpIndex, [&app] {
        ShowHelpIndex(app.CommandWindow(), QCoreApplication::applicationDirPath());
    });
    app.OnCommand(cmd::kAppAbout, [&app] { ShowAboutBox(app.CommandWindow()); });
#endif
}
