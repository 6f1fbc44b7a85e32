# SPDX-License-Identifier: GPL-2.0-or-later
# Puts the options' list into a man page's scdoc source in place of its line
# @OPTIONS@.
#   cmake -DPAGE=source.scd -DOPTIONS=options.scd -DOUTPUT=page.scd -P man_page_options.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE} page)
file(READ ${OPTIONS} options)
string(FIND "${page}" "@OPTIONS@\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no line @OPTIONS@")
endif()
string(REPLACE "@OPTIONS@\n" "${options}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
