"""What the generators' tests share: running a tool's main() over a copy of the assets."""
import contextlib
import io


def run_tool(tool, assets, *args):
    """Runs tool.main with --assets ASSETS and ARGS; gives its exit code and what it printed.
    The shared writer stops a tool with its message (SystemExit), which counts as 1."""
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        try:
            rc = tool.main(["--assets", assets, *args])
        except SystemExit as stop:
            rc = 1
            print(stop.code)
    return rc, out.getvalue()
