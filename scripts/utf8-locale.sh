# Sourced, never run. Wine and xdotool turn the text they are handed (a command line, a file
# name, the characters to type) into Unicode by the locale's character set, and the scripts
# hand them UTF-8: without a UTF-8 locale (a bare root shell, LANG unset) 张三 reaches the
# program garbled or is refused. The caller's UTF-8 locale is kept (Wine's language follows
# it); anything else runs as C.UTF-8.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *.UTF-8 | *.utf8 | *.UTF8 | *.utf-8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
