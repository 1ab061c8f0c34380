#include "app/window/WindowOptions.h"

#include "app/QueryArguments.h"

namespace tavrin {

bool ParseWindowOptions(int argc, const char* const* argv, WindowOptions& options, std::string& error) {
    bool optionsEnded = false;  // after "--" every argument is a word
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
        } else if (optionsEnded) {
            error = "\"" + arg + "\": the window takes no words; type the line into the window "
                    "(tavrin-cli charts words in the terminal)";
            return false;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (const std::optional<bool> read = ReadQueryOption(argc, argv, i, options.query, options.now, error)) {
            if (!*read) return false;
        } else if (arg.starts_with("-")) {
            error = "unknown option \"" + arg + "\" (try --help)";
            return false;
        } else {
            error = "\"" + arg + "\": the window takes no words; type the line into the window "
                    "(tavrin-cli charts words in the terminal)";
            return false;
        }
    }
    return true;
}

const char* WindowHelpText() {
    static const std::string text = std::string(R"(用法: tavrin [选项]
Usage: tavrin [options]

打开八字排盘窗口: 在上方的输入框里写一行文字, 点放大镜按钮, 命盘显示在"排盘结果"页;
写法见"使用帮助"页。下列选项对窗口里的每一次排盘都有效。没有显示器 (DISPLAY 或
WAYLAND_DISPLAY) 时不打开窗口; 在终端里排盘请用 tavrin-cli。
Opens the chart window: type a line into the input box at the top and click the magnifier;
the chart shows on the 排盘结果 page, and the 使用帮助 page explains the forms of the line.
The options below hold for every chart the window casts. Without a display (DISPLAY or
WAYLAND_DISPLAY) no window opens; tavrin-cli charts a line in the terminal.

选项 Options:
)") + QueryOptionsHelpText() + R"(  -h, --help 显示本说明。Show this help.

退出状态 Exit status:
  0  窗口已关闭, 或没有显示器 / the window was closed, or there is no display
  1  皮肤的布局无法载入 (先显示"加载资源文件失败") / the skin's layout could not be loaded
  2  选项错误 / a bad option

示例 Examples:
  tavrin
  tavrin --terms precise
  tavrin --place 四川成都 --warnings
  tavrin --longitude 75.99 --now "2026-12-17 12:00:00"
)";
    return text.c_str();
}

}  // namespace tavrin
