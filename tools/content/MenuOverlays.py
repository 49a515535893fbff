#!/usr/bin/env python3
"""Writes the menu overlay scripts and materials of media/Menu.

The menus find their elements by name: every element an item needs sits
directly in its screen's full-screen container, so positions compare with
the cursor and the 4:3 fit moves every element. Run from the repository
root after changing the layout: python3 tools/content/MenuOverlays.py
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "media", "Menu")
FONT = "Menu/Font"
RED = "1 0 0"
RED_DARK = "0.8 0 0"


def panel(name, l, t, w, h, material=None, children=""):
    mat = f"\t\tmaterial {material}\n" if material else ""
    return (f"\toverlay_element {name} Panel\n\t{{\n\t\tleft {l:.4f}\n\t\ttop {t:.4f}\n"
            f"\t\twidth {w:.4f}\n\t\theight {h:.4f}\n{mat}{children}\t}}\n")


def text(name, l, t, caption, size=0.05, w=0.5, top=RED, bottom=RED_DARK, align="left"):
    return (f"\toverlay_element {name} TextArea\n\t{{\n\t\tleft {l:.4f}\n\t\ttop {t:.4f}\n"
            f"\t\twidth {w:.4f}\n\t\theight {size:.4f}\n\t\tfont_name {FONT}\n\t\tchar_height {size:.4f}\n\t\tspace_width {size * 0.3:.4f}\n"
            f"\t\talignment {align}\n\t\tcolour_top {top}\n\t\tcolour_bottom {bottom}\n"
            f"\t\tcaption {caption}\n\t}}\n")


def container(name, body, material=None):
    mat = f"\t\tmaterial {material}\n" if material else ""
    return (f"\toverlay_element {name} Panel\n\t{{\n\t\tleft 0\n\t\ttop 0\n\t\twidth 1\n\t\theight 1\n"
            f"{mat}{indent(body)}\t}}\n")


def indent(body):
    return "".join("\t" + line + "\n" if line else "\n" for line in body.rstrip("\n").split("\n"))


def overlay(name, zorder, containers):
    return f"overlay {name}\n{{\n\tzorder {zorder}\n" + "".join(containers) + "}\n\n"


def entry(name, l, t, caption, w=0.44):
    """A text entry with its highlight bar."""
    return (panel(name + "_highlight", l - 0.02, t - 0.006, w, 0.062, "Menu/Highlight")
            + text(name, l, t, caption))


def slider(name, t, caption):
    track_l, track_w = 0.52, 0.3
    return (entry(name, 0.12, t, caption, w=0.36)
            + panel(name + "_Slider_Bg_notActive", track_l, t + 0.012, track_w, 0.028, "Menu/SliderTrack")
            + panel(name + "_Slider_Bg", track_l, t + 0.012, track_w, 0.028, "Menu/SliderTrackActive")
            + panel(name + "_Slider_BgOn", track_l, t + 0.012, track_w, 0.028, "Menu/SliderTrack")
            + panel(name + "_Slider_BgOff", track_l, t + 0.012, 0.0, 0.028, "Menu/SliderEmpty")
            + panel(name + "_Slider_Skull", track_l, t + 0.002, 0.03, 0.048, "Menu/SliderKnob"))


def looped(name, t, caption, options):
    out = entry(name, 0.12, t, caption, w=0.36)
    out += text(name + "_display", 0.52, t, options[0], top="1 1 1", bottom="1 0.8 0.6")
    for i, o in enumerate(options):
        out += text(f"{name}_op{i + 1}", -5.0, t, o)  # captions only, never on screen
    return out


def title(name, caption, t=0.08):
    return text(name, 0.5, t, caption, size=0.08, w=1.0, top="1 0.9 0.2", bottom="1 0.4 0", align="center")


def popup(name, question):
    body = (panel(name + "_bg", 0.22, 0.34, 0.56, 0.27, "Menu/PopupBackground")
            + text(name + "/Question", 0.5, 0.39, question, size=0.045, w=0.5, top="1 1 1", bottom="0.9 0.9 0.9",
                   align="center")
            + panel(name + "/Yes_highlight", 0.3, 0.52, 0.16, 0.065, "Menu/Highlight")
            + panel(name + "/No_highlight", 0.54, 0.52, 0.16, 0.065, "Menu/Highlight")
            + text(name + "/Yes", 0.38, 0.527, "Yes", align="center", w=0.16)
            + text(name + "/No", 0.62, 0.527, "No", align="center", w=0.16))
    return overlay(name, 620, [container(name + "_container", body)])


SETTINGS = [("SoundVolume", "Sound volume", "slider"), ("MusicVolume", "Music volume", "slider"),
            ("CameraModel", "Camera", "looped"), ("FreeLookSensitivity", "Free look", "slider")]
CAMERA_MODES = ["Smart", "Static", "Mouse"]


def settings_rows(prefix, t0, step):
    out, t = "", t0
    for key, caption, kind in SETTINGS:
        name = f"{prefix}_{key}"
        out += slider(name, t, caption) if kind == "slider" else looped(name, t, caption, CAMERA_MODES)
        t += step
    return out, t


def main():
    os.makedirs(OUT, exist_ok=True)
    s = ""
    # Main menu
    body = title("Menu/MainMenu_Title", "VORLANX", 0.12)
    t = 0.36
    for key, caption in [("ContinueStory", "Continue story"), ("StoryMode", "New story"), ("Options", "Options"),
                         ("Credits", "Credits"), ("Quit", "Quit")]:
        body += entry("Menu/MainMenu_" + key, 0.32, t, caption, w=0.4)
        t += 0.09
    s += overlay("Menu/MainMenu", 500, [container("Menu/MainMenu_Container", body, "Menu/Background")])
    # Briefing
    bg = panel("Menu/BriefingScreen_Background", 0.1, 0.16, 0.8, 0.6, "Menu/briefings_mission1")
    items = (title("Menu/BriefingScreen_Title", "Briefing", 0.05)
             + entry("Menu/BriefingScreen_MainMenu", 0.12, 0.85, "Main menu", w=0.3)
             + entry("Menu/BriefingScreen_Continue", 0.64, 0.85, "Continue", w=0.3))
    s += overlay("Menu/BriefingScreen", 500, [container("Menu/BriefingScreen_Bg", bg, "Menu/Background"),
                                              container("Menu/BriefingScreen_Container", items)])
    # Loading
    bg = (panel("Menu/Loading_Background", 0.1, 0.12, 0.8, 0.6, "Menu/loading_mission1")
          + text("Menu/Loading_Text", 0.5, 0.82, "Loading...", size=0.06, w=1.0, top="1 1 1", bottom="0.8 0.8 0.8",
                 align="center"))
    s += overlay("Menu/Loading", 500, [container("Menu/Loading_BgContainer", bg, "Menu/Background")])
    # Pause
    body = title("Menu/Pause_Title", "Paused", 0.05)
    body += entry("Menu/Pause_ResumeGame", 0.12, 0.17, "Resume game", w=0.5)
    rows, t = settings_rows("Menu/Pause", 0.25, 0.075)
    body += rows
    for key, caption in [("Controls", "Controls"), ("Briefing", "Briefing"), ("Restart", "Restart mission"),
                         ("ExitToMainMenu", "Exit to main menu")]:
        body += entry("Menu/Pause_" + key, 0.12, t, caption, w=0.5)
        t += 0.075
    s += overlay("Menu/Pause", 500, [container("Menu/Pause_Container", body, "Menu/PauseBackground")])
    # Pause briefing
    bg = panel("Menu/PauseBriefing_Background", 0.1, 0.16, 0.8, 0.6, "Menu/briefings_mission1")
    items = (title("Menu/PauseBriefing_Title", "Briefing", 0.05)
             + text("Menu/PauseBriefing_Back", 0.44, 0.85, "Back", w=0.2))
    s += overlay("Menu/PauseBriefing", 500, [container("Menu/PauseBriefing_Bg", bg, "Menu/Background"),
                                             container("Menu/PauseBriefing_Container", items)])
    # Credits
    lst = panel("Menu/Credits_Text", 0.2, 0.15, 0.6, 0.68, "Menu/CreditsText")
    items = (title("Menu/Credits_Title", "Credits", 0.05) + text("Menu/Credits_Back", 0.44, 0.87, "Back", w=0.2))
    s += overlay("Menu/Credits", 500, [container("Menu/Credits_List", lst, "Menu/Background"),
                                       container("Menu/Credits_Container", items)])
    # High scores
    body = title("Menu/HighScores_Title", "High scores", 0.08)
    for row in range(1, 4):
        t = 0.25 + row * 0.1
        body += text(f"Menu/HighScores_score_{row}", 0.1, t, "-", w=0.3)
        body += text(f"Menu/HighScores_date_{row}", 0.45, t, "-", w=0.25)
        body += text(f"Menu/HighScores_playtime_{row}", 0.72, t, "-", w=0.2)
    body += text("Menu/HighScores_Back", 0.44, 0.85, "Back", w=0.2)
    s += overlay("Menu/HighScores_PLACEHOLDER", 500, [container("Menu/HighScores_Container", body, "Menu/Background")])
    # Options
    body = title("Menu/Options_Title", "Options", 0.08)
    rows, t = settings_rows("Menu/Options", 0.26, 0.09)
    body += rows
    body += entry("Menu/Options_Controls", 0.12, t + 0.03, "Controls", w=0.5)
    body += entry("Menu/Options_Back", 0.12, t + 0.12, "Back", w=0.5)
    s += overlay("Menu/Options", 500, [container("Menu/Options_Container", body, "Menu/Background")])
    # Controls
    body = title("Menu/Controls_Title", "Controls", 0.08)
    for i, (key, caption) in enumerate([("ConfigureKeyboard", "Keyboard"), ("ConfigureGamepad", "Gamepad"),
                                        ("Back", "Back")]):
        body += entry("Menu/Controls_" + key, 0.32, 0.36 + i * 0.1, caption, w=0.4)
    s += overlay("Menu/Controls", 500, [container("Menu/Controls_Container", body, "Menu/Background")])
    # Keyboard reference
    body = title("Menu/CofigureKeyboard_Title", "Keyboard", 0.08)
    keys = [("W / Up", "Accelerate"), ("S / Down", "Brake, reverse"), ("A / Left", "Steer left"),
            ("D / Right", "Steer right"), ("Space / right button", "Handbrake"), ("Ctrl / Shift / Alt", "Fire"),
            ("Left mouse button", "Fire"), ("Escape", "Pause")]
    for i, (k, what) in enumerate(keys):
        t = 0.22 + i * 0.065
        body += text(f"Menu/CofigureKeyboard_Key{i}", 0.1, t, k, size=0.045, w=0.4, top="1 1 1", bottom="0.8 0.8 0.8")
        body += text(f"Menu/CofigureKeyboard_Action{i}", 0.55, t, what, size=0.045, w=0.4)
    body += entry("Menu/CofigureKeyboard_Back", 0.42, 0.85, "Back", w=0.2)
    s += overlay("Menu/CofigureKeyboard", 500, [container("Menu/CofigureKeyboard_Container", body, "Menu/Background")])
    # Gamepad
    body = title("Menu/ConfigureGamepad_Title", "Gamepad", 0.04)
    pads = [("Handbrake", "Handbrake"), ("Acc", "Accelerate"), ("Rev", "Reverse"), ("Left", "Steer left"),
            ("Right", "Steer right"), ("Fire", "Fire"), ("Pause", "Pause"), ("CamLeft", "Camera left"),
            ("CamRight", "Camera right")]
    t = 0.15
    for key, caption in pads:
        name = "Menu/ConfigureGamepad_Pad_" + key
        body += entry(name, 0.14, t, caption, w=0.4)
        body += panel(name + "_Binding_highlight", 0.6, t - 0.006, 0.2, 0.062, "Menu/CaptureHighlight")
        body += text(name + "_Binding", 0.62, t, "-", top="1 1 1", bottom="1 0.8 0.6", w=0.18)
        t += 0.07
    body += entry("Menu/ConfigureGamepad_Reset", 0.14, t + 0.02, "Reset to defaults", w=0.5)
    body += entry("Menu/ConfigureGamepad_Back", 0.14, t + 0.09, "Back", w=0.5)
    s += overlay("Menu/ConfigureGamepad", 500, [container("Menu/ConfigureGamepad_Container", body, "Menu/Background")])
    # Splash, black screen, videos, filter
    logo = panel("Menu/SplashTalvor_Logo", 0.2, 0.3, 0.6, 0.4, "Menu/SplashLogo")
    s += overlay("Menu/SplashTalvor", 500, [container("Menu/SplashTalvor_Container", logo, "Menu/Black")])
    s += overlay("VXfx/BlackScreen", 650, [panel("VXfx/BlackScreen_Panel", 0, 0, 1, 1, "Effects/black_unlit")])
    for clip in ("Intro", "Outro"):
        band = panel(f"Menu/{clip}_video", 0, 0.125, 1, 0.75, "Video/common_material")
        s += overlay(f"Menu/{clip}", 500, [panel(f"Menu/{clip}_Bg", 0, 0, 1, 1, "Menu/Black"), band])
    s += overlay("Menu/FSFilterBlack", 610, [panel("Menu/FSFilterBlack_Panel", 0, 0, 1, 1, "Menu/FilterBlack")])
    for name, q in [("Popup/Quit", "Quit the game?"), ("Popup/Erasing", "Erase the saved story?"),
                    ("Popup/Restart", "Restart the mission?"), ("Popup/ExitToMenu", "Leave the mission?")]:
        s += popup(name, q)
    with open(os.path.join(OUT, "Menu.overlay"), "w") as f:
        f.write("// The menu screens, their popups, the splash and the video screens.\n"
                "// Written by tools/content/MenuOverlays.py.\n\n" + s)

    def colour(name, r, g, b, a=1.0):
        return (f"material {name}\n{{\n\ttechnique\n\t{{\n\t\tpass\n\t\t{{\n\t\t\tlighting off\n"
                f"\t\t\tdepth_check off\n\t\t\tdepth_write off\n\t\t\tscene_blend alpha_blend\n"
                f"\t\t\ttexture_unit\n\t\t\t{{\n\t\t\t\tcolour_op_ex source1 src_manual src_current {r} {g} {b}\n"
                f"\t\t\t\talpha_op_ex source1 src_manual src_current {a}\n\t\t\t}}\n\t\t}}\n\t}}\n}}\n\n")

    def textured(name, tex, blend="alpha_blend", scroll=False):
        addr = "wrap" if scroll else "clamp"
        return (f"material {name}\n{{\n\ttechnique\n\t{{\n\t\tpass\n\t\t{{\n\t\t\tlighting off\n"
                f"\t\t\tdepth_check off\n\t\t\tdepth_write off\n\t\t\tscene_blend {blend}\n"
                f"\t\t\ttexture_unit\n\t\t\t{{\n\t\t\t\ttexture {tex}\n\t\t\t\ttex_address_mode {addr}\n"
                f"\t\t\t}}\n\t\t}}\n\t}}\n}}\n\n")

    m = "// Materials of the menu screens. Written by tools/content/MenuOverlays.py.\n\n"
    m += textured("Menu/Background", "Menu/menu_background.png")
    m += colour("Menu/PauseBackground", 0.05, 0.0, 0.0, 0.85)
    m += colour("Menu/Highlight", 0.55, 0.05, 0.0, 0.55)
    m += colour("Menu/CaptureHighlight", 0.9, 0.6, 0.0, 0.7)
    m += colour("Menu/SliderTrack", 0.6, 0.05, 0.05, 1.0)
    m += colour("Menu/SliderTrackActive", 1.0, 0.15, 0.1, 1.0)
    m += colour("Menu/SliderEmpty", 0.15, 0.12, 0.12, 1.0)
    m += colour("Menu/SliderKnob", 0.95, 0.95, 0.85, 1.0)
    m += colour("Menu/PopupBackground", 0.12, 0.0, 0.0, 0.95)
    m += colour("Menu/FilterBlack", 0, 0, 0, 0.6)
    m += colour("Menu/Black", 0, 0, 0, 1.0)
    m += textured("Menu/SplashLogo", "Menu/splash_logo.png")
    m += textured("Menu/CreditsText", "Menu/credits.png", scroll=True)
    m += ("material Effects/black_unlit\n{\n\ttechnique\n\t{\n\t\tpass\n\t\t{\n\t\t\tlighting off\n"
          "\t\t\tdepth_check off\n\t\t\tdepth_write off\n\t\t\tscene_blend alpha_blend\n\t\t\ttexture_unit\n"
          "\t\t\t{\n\t\t\t\tcolour_op_ex source1 src_manual src_current 0 0 0\n"
          "\t\t\t\talpha_op_ex source1 src_manual src_current 1\n\t\t\t}\n\t\t}\n\t}\n}\n\n")
    m += ("material Video/common_material\n{\n\ttechnique\n\t{\n\t\tpass\n\t\t{\n\t\t\tlighting off\n"
          "\t\t\tdepth_check off\n\t\t\tdepth_write off\n\t\t\ttexture_unit\n\t\t\t{\n"
          "\t\t\t\ttex_address_mode clamp\n\t\t\t}\n\t\t}\n\t}\n}\n\n")
    for n in range(1, 18):
        m += textured(f"Menu/briefings_mission{n}", f"Menu/briefing_mission{n}.png", blend="one zero")
        m += textured(f"Menu/loading_mission{n}", f"Menu/loading_mission{n}.png", blend="one zero")
    with open(os.path.join(OUT, "Menu.material"), "w") as f:
        f.write(m)
    with open(os.path.join(OUT, "Menu.fontdef"), "w") as f:
        f.write("// The menus' font (DejaVu Sans Bold).\nfont Menu/Font\n{\n\ttype truetype\n"
                "\tsource Menu/DejaVuSans-Bold.ttf\n\tsize 32\n\tresolution 96\n}\n")


main()
