// How the panel's helpers receive texts: the page's translation function is passed in, so a
// helper stays a plain function and draws in whichever language is active when it runs.

/** A message key and its named values to the text in the active language. */
export type Translate = (key: string, named?: Record<string, unknown>) => string
