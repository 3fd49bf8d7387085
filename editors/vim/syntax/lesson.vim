" Vim syntax file for the tutor's lesson sources (*.lesson).
" Directives (@...), script commands (#...) with their fields, ~ escapes in
" text, and @-- comments. A directive the lesson compiler does not know is
" shown as an error.
if exists('b:current_syntax')
  finish
endif

" Any line starting with @ is a directive; the known ones below win, so what
" is left is unknown.
syntax match lessonUnknownDirective /^@\S*/
syntax match lessonDirective
      \ /^@\%(section\|pretest-title\|posttest-title\|pretest-intro\|posttest-intro\|pretest-intro-mark\|posttest-intro-mark\|pretest-question\|posttest-question\|tutorial\|page\|label\|branch\|topic\|title\|intro\|question\|topic-name\|hint\)\>/
      \ nextgroup=lessonDirectiveText skipwhite
syntax match lessonDirectiveText /.*$/ contained contains=lessonEscape,lessonBranchKey,lessonNumber
syntax match lessonBranchKey /\<\%(start\|targets\|continue\)=/ contained
syntax match lessonNumber /\<\d\+\>/ contained
syntax match lessonAtLine /^@@.*$/ contains=lessonEscape
syntax match lessonComment /^@--.*$/ contains=lessonTodo
syntax keyword lessonTodo TODO FIXME XXX contained

" A command: # and its letter (and sub-letter), then comma-separated fields.
syntax match lessonCommand /^#[A-Za-z][A-Z]\?/ nextgroup=lessonFields
syntax match lessonFields /.*$/ contained contains=lessonField,lessonComma
syntax match lessonField /[^,]\+/ contained contains=lessonNumber
syntax match lessonComma /,/ contained

" ~ and a letter change the colours or the typing of the text after it.
syntax match lessonEscape /\~[KkSsUZBGCRMYWzbgcrmywIFNH~]/
syntax match lessonBadEscape /\~[^KkSsUZBGCRMYWzbgcrmywIFNH~]/

highlight default link lessonUnknownDirective Error
highlight default link lessonBadEscape Error
highlight default link lessonDirective Statement
highlight default link lessonDirectiveText String
highlight default link lessonBranchKey Identifier
highlight default link lessonNumber Number
highlight default link lessonAtLine Normal
highlight default link lessonComment Comment
highlight default link lessonTodo Todo
highlight default link lessonCommand Keyword
highlight default link lessonField Constant
highlight default link lessonComma Delimiter
highlight default link lessonEscape Special

let b:current_syntax = 'lesson'
