# Bash completion for inlayer, inlaycat, inlayer-preview and inlayer-import:
# their options, then the files each of them reads.
#
# Installed once under each program's name, where bash-completion loads it
# on the first completion of that program; sourcing it by hand also works.

# Adds to COMPREPLY the folders, and the files whose names match the
# extended glob PATTERN in any case, that begin with CUR.
_inlayer_add_files() {  # CUR PATTERN
    local cur=$1 pattern=$2 restore IFS=$'\n'
    restore=$(shopt -p extglob nocasematch)
    shopt -s extglob nocasematch
    COMPREPLY+=($(compgen -d -- "$cur"))
    COMPREPLY+=($(compgen -f -X "!$pattern" -- "$cur"))
    eval "$restore"
    compopt -o filenames 2>/dev/null
    return 0
}

# The completion function of the four programs: bash passes the command,
# the word being completed and the word before it; COMP_WORDS and
# COMP_CWORD hold the whole line.
_inlayer_complete() {
    local command=${1##*/} cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # Whether a "--" ends the options before the word, and how many names
    # stand before it (the preview takes INPUT, then BASENAME).
    local i word options_end="" names=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $options_end && $word == -- ]]; then
            options_end=1
        elif [[ -n $options_end || $word != -* ]]; then
            names=$((names + 1))
        fi
    done

    local options files
    case $command in
        inlayer)
            options="-c -d -h -i -o -t --help --version"
            files='*.cov'
            ;;
        inlaycat)
            options="-h -o --help --version"
            files='*.ps'
            ;;
        inlayer-preview)
            options="-c -d -h --help --version"
            files='*.@(cov|ps)'
            ;;
        inlayer-import)
            options="-o --artist --title --date --noise --tape --dat --split --side-times --no-picture -h --help --version"
            files='*.@(cue|m3u|m3u8|pls|xspf|mp3|mp2|mpc|flac|ogg|oga|opus|spx|m4a|m4b|mp4|aac|wma|asf|wav|aif|aiff|aifc|ape|wv|tta|dsf|dff)'
            case $prev in
                --tape)
                    COMPREPLY=($(compgen -W "C46 C60 C90 C120" -- "$cur"))
                    return 0
                    ;;
                --split)
                    COMPREPLY=($(compgen -W "balance album" -- "$cur"))
                    return 0
                    ;;
                --artist | --title | --date | --noise | --dat)
                    return 0
                    ;;
            esac
            ;;
        *)
            return 0
            ;;
    esac

    if [[ -z $options_end ]]; then
        if [[ $prev == -o && $options == *"-o "* ]]; then
            # The output: any file name.
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            return 0
        fi
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
            return 0
        fi
    fi
    if [[ $command == inlayer-preview ]] && ((names >= 1)); then
        # BASENAME: where the outputs go.
        ((names == 1)) && _inlayer_add_files "$cur" '!(*)'
        return 0
    fi
    _inlayer_add_files "$cur" "$files"
}

complete -F _inlayer_complete inlayer inlaycat inlayer-preview inlayer-import
