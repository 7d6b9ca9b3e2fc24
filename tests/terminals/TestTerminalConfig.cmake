# Writes the terminal configuration of a test terminal build: the shipped configuration with
# another platform protocol built in (entry 11).
#
#   cmake -DIN=config/terminal.conf -DOUT=words.conf -DPROTOCOL=5 -P TestTerminalConfig.cmake

set(entry "\nplatform_protocol[ \t]*=[ \t]*[0-9]+")
file(READ ${IN} text)
if(NOT text MATCHES "${entry}")
  message(FATAL_ERROR "${IN} has no platform_protocol entry")
endif()
string(REGEX REPLACE "${entry}" "\nplatform_protocol = ${PROTOCOL}" text "${text}")
file(WRITE ${OUT} "${text}")
